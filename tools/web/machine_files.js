// Linked into the programs of a browser build that run under node.js (the
// tests, the fuzz targets' replays): before main(), every top folder of the
// machine is mounted at its own path in the program's file system, through
// node.js, and the program starts in node's working folder, so that it works
// on the machine's files as a native program does. emscripten's NODERAWFS
// would do the same, but its dup2 lets two descriptors share one file of
// node's: GoogleTest's capture of standard output, closing its copy, then
// closes standard output for good.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  const fs = require('fs');
  for (const name of fs.readdirSync('/')) {
    const path = '/' + name;
    let folder = false;
    try {
      folder = fs.lstatSync(path).isDirectory();
    } catch (error) {
      // A folder that node.js may not look into stays out.
    }
    // The program's own /dev and /proc are emscripten's.
    if (!folder || name === 'dev' || name === 'proc' || name === 'sys')
      continue;
    if (!FS.analyzePath(path).exists)
      FS.mkdir(path);
    FS.mount(NODEFS, { root: path }, path);
  }
  FS.chdir(process.cwd());
});
