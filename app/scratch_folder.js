// Run by the page before the program starts: the scratch folder Temp/, which
// the program needs at start, in the page's own file system. The data file
// brings the pictures but no empty folder.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/Temp');
});
