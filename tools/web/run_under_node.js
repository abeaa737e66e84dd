// Runs a program built for the browser under node.js, as CTest's emulator:
//   node run_under_node.js PROGRAM.js ARGUMENTS...
// Qt links its programs as a module whose factory starts them (MODULARIZE);
// this calls it with the arguments. The test programs are linked to exit
// with main's status and to work on the machine's own files
// (machine_files.js).
'use strict';
const path = require('path');

// emscripten 3.1.6 loads the .wasm with fetch wherever fetch exists, which
// node.js has since 18, and node's fetch takes no file path: without it the
// loader reads the file.
delete globalThis.fetch;

const [program, ...programArguments] = process.argv.slice(2);
const start = require(path.resolve(program));
start({ arguments: programArguments, thisProgram: program });
