' The control as an installed package gives it to a script host: created by its programmatic
' identifier, its class leading to the installed file, its properties working.
' Arguments: the processor architecture this script host must run as (x86 or AMD64), and the
' full path of the file the package installed for it.
' cscript swallows uncaught errors, so the script counts its checks, prints "N passed, N failed"
' last and exits with the number of failures.
Option Explicit
On Error Resume Next

Dim passed, failed
passed = 0
failed = 0

Sub Check(ok, what)
  If ok Then
    passed = passed + 1
  Else
    failed = failed + 1
    WScript.Echo "FAILED: " & what
  End If
End Sub

Sub CheckEqual(actual, expected, what)
  Check actual = expected, what & ": got [" & actual & "], expected [" & expected & "]"
End Sub

Dim shell, d, server
Set shell = CreateObject("WScript.Shell")
CheckEqual shell.Environment("Process")("PROCESSOR_ARCHITECTURE"), WScript.Arguments(0), "the script host's architecture"

' The script host's own view of the registry holds the class of its bitness.
server = shell.RegRead("HKCR\CLSID\{C1388533-8CB8-4BF3-9F08-DA2AD3E5C14B}\InprocServer32\")
CheckEqual Err.Number, 0, "reading the class's file"
Err.Clear
CheckEqual LCase(server), LCase(WScript.Arguments(1)), "the class's file"

Set d = CreateObject("Vostrel.NormDialog")
CheckEqual Err.Number, 0, "CreateObject(""Vostrel.NormDialog"")"
Err.Clear
CheckEqual TypeName(d), "_NormDialog", "the object's interface name"
CheckEqual d.DialogCaption, "NormDialog", "DialogCaption at start"
d.DialogCaption = "Installed"
CheckEqual d.DialogCaption, "Installed", "DialogCaption after setting it"
d.FilterIndex = 2
CheckEqual d.FilterIndex, 2, "FilterIndex after setting it"
CheckEqual d.Cancelled, False, "Cancelled at start"
CheckEqual Err.Number, 0, "using the properties"

WScript.Echo passed & " passed, " & failed & " failed"
WScript.Quit failed
