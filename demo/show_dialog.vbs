' The demo host: opens the control's dialog on a folder and prints what the user chose.
' Argument: the folder to open.
Option Explicit

Dim dialog, names, i
Set dialog = CreateObject("Vostrel.NormDialog")
dialog.InitDir = WScript.Arguments(0)
dialog.DialogCaption = "NormDialog demo: pick files"
dialog.Filter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt|Music (*.mp3)|*.mp3"
dialog.FilterIndex = 0
dialog.DialogX = 1500
dialog.DialogY = 1200
dialog.ShowOpen

If dialog.Cancelled Then
  WScript.Echo "Cancelled."
Else
  WScript.Echo "Chosen: " & dialog.FileCount & " path(s)"
  names = dialog.FileNameArray
  For i = LBound(names) To UBound(names)
    WScript.Echo "  " & i & ": " & names(i)
  Next
End If
