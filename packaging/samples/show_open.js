// NormDialog from JScript: run with cscript show_open.js [FOLDER]
// Shows the dialog on FOLDER (or the current folder) and prints the paths chosen.
// The script host's bitness must have the control: on 64-bit Windows the x64 package serves both
// %SystemRoot%\System32\cscript.exe (64-bit) and %SystemRoot%\SysWOW64\cscript.exe (32-bit); the
// x86 package serves 32-bit script hosts only. Exits with 0, or 1 when the control failed.
var dialog;
try {
  dialog = new ActiveXObject("Vostrel.NormDialog");
} catch (error) {
  WScript.Echo("Cannot create Vostrel.NormDialog: " + error.message + " (0x" +
               (error.number >>> 0).toString(16) + ").\nIs NormDialog installed for this script host's bitness?");
  WScript.Quit(1);
}
try {
  if (WScript.Arguments.length > 0) dialog.InitDir = WScript.Arguments(0);
  dialog.DialogCaption = "NormDialog sample";
  dialog.Filter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt";
  dialog.FilterIndex = 0;
  dialog.ShowOpen();
} catch (error) {
  WScript.Echo("ShowOpen failed: " + error.message + " (0x" + (error.number >>> 0).toString(16) + ")");
  WScript.Quit(1);
}

if (dialog.Cancelled) {
  WScript.Echo("Cancelled");
} else {
  // FileNameArray is a Basic array with indices 1 to FileCount; VBArray makes it a JScript one
  // from index 0.
  var names = new VBArray(dialog.FileNameArray).toArray();
  for (var i = 0; i < names.length; i++) WScript.Echo(names[i]);
}
WScript.Quit(0);
