' NormDialog from VBScript: run with cscript show_open.vbs [FOLDER]
' Shows the dialog on FOLDER (or the current folder) and prints the paths chosen.
' The script host's bitness must have the control: on 64-bit Windows the x64 package serves both
' %SystemRoot%\System32\cscript.exe (64-bit) and %SystemRoot%\SysWOW64\cscript.exe (32-bit); the
' x86 package serves 32-bit script hosts only. Exits with 0, or 1 when the control failed.
Option Explicit

Dim dialog, names, i
On Error Resume Next
Set dialog = CreateObject("Vostrel.NormDialog")
If Err.Number <> 0 Then
  WScript.Echo "Cannot create Vostrel.NormDialog: error " & Err.Number & " (" & Err.Description & ")." & vbCrLf & _
               "Is NormDialog installed for this script host's bitness?"
  WScript.Quit 1
End If
If WScript.Arguments.Count > 0 Then dialog.InitDir = WScript.Arguments(0)
dialog.DialogCaption = "NormDialog sample"
dialog.Filter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt"
dialog.FilterIndex = 0
dialog.ShowOpen
If Err.Number <> 0 Then
  WScript.Echo "ShowOpen failed: error " & Err.Number & " (" & Err.Description & ")"
  WScript.Quit 1
End If

If dialog.Cancelled Then
  WScript.Echo "Cancelled"
Else
  ' FileNameArray runs from 1 to FileCount.
  names = dialog.FileNameArray
  For i = 1 To dialog.FileCount
    WScript.Echo names(i)
  Next
End If
WScript.Quit 0
