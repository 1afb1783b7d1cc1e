' NormDialog from VBScript: run with cscript show_open.vbs [FOLDER]
' Shows the dialog on FOLDER (or the current folder) and prints the paths chosen.
Option Explicit

Dim dialog, names, i
Set dialog = CreateObject("Vostrel.NormDialog")
If WScript.Arguments.Count > 0 Then dialog.InitDir = WScript.Arguments(0)
dialog.DialogCaption = "NormDialog sample"
dialog.Filter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt"
dialog.FilterIndex = 0
dialog.ShowOpen

If dialog.Cancelled Then
  WScript.Echo "Cancelled"
Else
  ' FileNameArray runs from 1 to FileCount.
  names = dialog.FileNameArray
  For i = 1 To dialog.FileCount
    WScript.Echo names(i)
  Next
End If
