' The demo host: opens the control's dialog on a folder and reports what the user chose.
' Arguments: the folder to open, and optionally a file that receives the report in UTF-16 (the
' console of a script host shows only its code page).
Option Explicit

Dim dialog, names, i, report
Set dialog = CreateObject("Vostrel.NormDialog")
dialog.InitDir = WScript.Arguments(0)
dialog.DialogCaption = "NormDialog demo: pick files"
dialog.Filter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt|Music (*.mp3)|*.mp3"
dialog.FilterIndex = 0
dialog.DialogX = 1500
dialog.DialogY = 1200
dialog.ShowOpen

If dialog.Cancelled Then
  report = "Cancelled."
Else
  report = "Chosen: " & dialog.FileCount & " path(s)"
  names = dialog.FileNameArray
  For i = LBound(names) To UBound(names)
    report = report & vbCrLf & "  " & i & ": " & names(i)
  Next
End If

If WScript.Arguments.Count > 1 Then
  Dim files, output
  Set files = CreateObject("Scripting.FileSystemObject")
  Set output = files.CreateTextFile(WScript.Arguments(1), True, True)
  output.WriteLine report
  output.Close
Else
  WScript.Echo report
End If
