Attribute VB_Name = "NormDialogSample"
' NormDialog from VBA (Excel, Word, Access; 32- and 64-bit Office). Import this module and run
' ShowPickedFiles, or call PickFiles. The control binds late through CreateObject, so the project
' needs no reference; the Office bitness must match the installed package (x86 for 32-bit Office, x64 for 64-bit).
Option Explicit

#If VBA7 Then
Private Declare PtrSafe Function GetSystemMetrics Lib "user32" (ByVal index As Long) As Long
#Else
Private Declare Function GetSystemMetrics Lib "user32" (ByVal index As Long) As Long
#End If

Private Const SM_CXSCREEN As Long = 0
Private Const SM_CYSCREEN As Long = 1
Private Const TwipsPerPixel As Long = 15 ' at 96 dots per inch

' Shows the dialog near the middle of the screen and returns the chosen paths, or an empty array
' when the user cancelled.
Public Function PickFiles(Optional ByVal folder As String = "") As Variant
  Dim dialog As Object
  Set dialog = CreateObject("Vostrel.NormDialog")
  If folder <> "" Then dialog.InitDir = folder
  dialog.DialogCaption = "Pick files"
  dialog.Filter = "All Files (*.*)|*.*|Excel Files (*.xlsx)|*.xlsx"
  dialog.FilterIndex = 0
  ' DialogX and DialogY are in twips from the screen's top-left corner.
  dialog.DialogX = (GetSystemMetrics(SM_CXSCREEN) \ 3) * TwipsPerPixel
  dialog.DialogY = (GetSystemMetrics(SM_CYSCREEN) \ 4) * TwipsPerPixel
  dialog.ShowOpen

  If dialog.Cancelled Or dialog.FileCount = 0 Then
    PickFiles = Array()
  Else
    PickFiles = dialog.FileNameArray ' indices 1 to FileCount
  End If
End Function

Public Sub ShowPickedFiles()
  Dim names As Variant, i As Long
  names = PickFiles()
  For i = LBound(names) To UBound(names)
    Debug.Print names(i)
  Next
End Sub
