Attribute VB_Name = "NormDialogSample"
' NormDialog from VBA (Excel, Word, Access; 32- and 64-bit Office). Import this module and run
' ShowPickedFiles, or call PickFiles. The control binds late through CreateObject, so the project
' needs no reference. It must be installed for Office's bitness: the x64 package serves both
' 32- and 64-bit Office on 64-bit Windows; on 32-bit Windows use the x86 package.
Option Explicit

#If VBA7 Then
Private Declare PtrSafe Function GetSystemMetrics Lib "user32" (ByVal index As Long) As Long
Private Declare PtrSafe Function GetDC Lib "user32" (ByVal hwnd As LongPtr) As LongPtr
Private Declare PtrSafe Function ReleaseDC Lib "user32" (ByVal hwnd As LongPtr, ByVal hdc As LongPtr) As Long
Private Declare PtrSafe Function GetDeviceCaps Lib "gdi32" (ByVal hdc As LongPtr, ByVal index As Long) As Long
#Else
Private Declare Function GetSystemMetrics Lib "user32" (ByVal index As Long) As Long
Private Declare Function GetDC Lib "user32" (ByVal hwnd As Long) As Long
Private Declare Function ReleaseDC Lib "user32" (ByVal hwnd As Long, ByVal hdc As Long) As Long
Private Declare Function GetDeviceCaps Lib "gdi32" (ByVal hdc As Long, ByVal index As Long) As Long
#End If

Private Const SM_CXSCREEN As Long = 0
Private Const SM_CYSCREEN As Long = 1
Private Const LOGPIXELSX As Long = 88
Private Const TwipsPerInch As Long = 1440

' Twips per screen pixel at the screen's own setting: 15 at 96 dots per inch, 10 at 144.
Private Function TwipsPerPixel() As Long
#If VBA7 Then
  Dim screen As LongPtr
#Else
  Dim screen As Long
#End If
  Dim dotsPerInch As Long
  screen = GetDC(0)
  dotsPerInch = GetDeviceCaps(screen, LOGPIXELSX)
  ReleaseDC 0, screen
  If dotsPerInch <= 0 Then dotsPerInch = 96
  TwipsPerPixel = TwipsPerInch \ dotsPerInch
End Function

' Shows the dialog near the middle of the screen and returns the number of paths chosen; `names`
' receives them with indices 1 to that number (as FileNameArray gives them), or Empty when the
' user cancelled. Raises error 429 when the control is not installed for Office's bitness.
Public Function PickFiles(names As Variant, Optional ByVal folder As String = "") As Long
  Dim dialog As Object
  Set dialog = CreateObject("Vostrel.NormDialog")
  If folder <> "" Then dialog.InitDir = folder
  dialog.DialogCaption = "Pick files"
  dialog.Filter = "All Files (*.*)|*.*|Excel Files (*.xlsx)|*.xlsx"
  dialog.FilterIndex = 0
  ' DialogX and DialogY are in twips from the screen's top-left corner.
  dialog.DialogX = (GetSystemMetrics(SM_CXSCREEN) \ 3) * TwipsPerPixel()
  dialog.DialogY = (GetSystemMetrics(SM_CYSCREEN) \ 4) * TwipsPerPixel()
  dialog.ShowOpen

  names = Empty
  If Not dialog.Cancelled And dialog.FileCount > 0 Then
    names = dialog.FileNameArray ' LBound 1, UBound FileCount
    PickFiles = dialog.FileCount
  End If
End Function

Public Sub ShowPickedFiles()
  Dim names As Variant, count As Long, i As Long
  On Error GoTo Failed
  count = PickFiles(names)
  If count = 0 Then Debug.Print "Cancelled"
  For i = 1 To count
    Debug.Print names(i)
  Next
  Exit Sub
Failed:
  MsgBox "NormDialog: error " & Err.Number & ": " & Err.Description & vbCrLf & _
         "Error 429 means the control is not installed for this Office's bitness.", vbExclamation
End Sub
