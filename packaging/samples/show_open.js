// NormDialog from JScript: run with cscript show_open.js [FOLDER]
// Shows the dialog on FOLDER (or the current folder) and prints the paths chosen.
var dialog = new ActiveXObject("Vostrel.NormDialog");
if (WScript.Arguments.length > 0) dialog.InitDir = WScript.Arguments(0);
dialog.DialogCaption = "NormDialog sample";
dialog.Filter = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt";
dialog.FilterIndex = 0;
dialog.ShowOpen();

if (dialog.Cancelled) {
  WScript.Echo("Cancelled");
} else {
  // FileNameArray is a Basic array with indices 1 to FileCount; VBArray makes it a JScript one
  // from index 0.
  var names = new VBArray(dialog.FileNameArray).toArray();
  for (var i = 0; i < names.length; i++) WScript.Echo(names[i]);
}
