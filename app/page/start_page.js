// Starts Dollwick in its page. The page's three files are fetched side by
// side, each byte counted into the progress bar against the total that the
// page names (the build writes the files' sizes into index.html); the
// program's code is compiled while it streams in, and its pictures are
// handed to it whole, so that nothing is fetched twice. Where the browser
// cannot run the program, the loading screen says so instead.
'use strict';

(function () {
  const page = document.getElementById('loading');
  const bar = document.getElementById('progress');
  const status = document.getElementById('status');
  const canvas = document.getElementById('screen');
  const files = JSON.parse(document.getElementById('page-files').textContent);

  function say(text) {
    status.textContent = text;
  }

  // Stops the start with words for the user, and what to do.
  function refuse(title, advice) {
    page.classList.add('refused');
    bar.hidden = true;
    document.getElementById('refusal').textContent = title;
    say(advice);
  }

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (error) {
      return false;
    }
  }

  // The share of the total already received, in the bar and in words.
  const total = Object.values(files).reduce((sum, size) => sum + size, 0);
  let received = 0;
  bar.max = total;
  function count(bytes) {
    received = Math.min(received + bytes, total);
    bar.value = received;
    const megabytes = (n) => (n / 1e6).toFixed(1);
    say(`Loading: ${megabytes(received)} of ${megabytes(total)} MB`);
  }

  // The response's body as a stream that counts what passes through it.
  function counted(response) {
    if (!response.ok)
      throw new Error(`${response.url}: ${response.status} ${response.statusText}`);
    const reader = response.body.getReader();
    return new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        count(value.byteLength);
        controller.enqueue(value);
      },
      cancel(reason) {
        return reader.cancel(reason);
      },
    });
  }

  function fetchCounted(name) {
    return fetch(name).then(counted);
  }

  // Compiled while it arrives: the stream's type is said here, whatever
  // type the server sent. A browser without streaming compiles it whole.
  async function compileProgram(name) {
    const stream = await fetchCounted(name);
    if (WebAssembly.compileStreaming)
      return WebAssembly.compileStreaming(new Response(stream, { headers: { 'Content-Type': 'application/wasm' } }));
    return WebAssembly.compile(await new Response(stream).arrayBuffer());
  }

  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      script.onload = resolve;
      script.onerror = () => reject(new Error('the program\'s script did not load'));
      document.body.appendChild(script);
    });
  }

  function showWindow() {
    page.hidden = true;
    canvas.focus();
  }

  function stopped(text) {
    page.hidden = false;
    canvas.hidden = true;
    refuse('Dollwick stopped.', `Reload the page to start it again. (${text})`);
  }

  // The program's module, as Qt's platform plugin expects it: the canvas it
  // shows its screen in, the fonts' resolution, and the loaded pieces.
  function programSettings(program, pictures) {
    return {
      qtContainerElements: [canvas],
      qtFontDpi: 96,
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(program, imports).then((instance) => done(instance, program), stopped);
        return {};
      },
      getPreloadedPackage() {
        return pictures;
      },
      setStatus(text) {
        if (text.startsWith('Running'))
          showWindow();
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (text) => stopped(text),
      quit(code, exception) {
        if (code !== 0)
          stopped(exception && exception.message ? exception.message : `exit status ${code}`);
      },
      preRun: [],
    };
  }

  async function start() {
    if (typeof WebAssembly !== 'object') {
      refuse('This browser cannot run Dollwick.',
        'It has no WebAssembly, which Dollwick is made of. Open this page in a recent Chrome, Edge, ' +
        'Firefox or Safari, or turn WebAssembly on in the browser\'s settings.');
      return;
    }
    if (!hasWebGL()) {
      refuse('This browser cannot draw Dollwick.',
        'It has WebGL turned off, or its graphics are blocked. Turn on "Use graphics acceleration" ' +
        '(or WebGL) in the browser\'s settings and reload, or open this page in another browser.');
      return;
    }
    count(0);
    const [source, program, pictures] = await Promise.all([
      fetchCounted('dollwick.js').then((stream) => new Response(stream).text()),
      compileProgram('dollwick.wasm'),
      fetchCounted('dollwick.data').then((stream) => new Response(stream).arrayBuffer()),
    ]);
    say('Starting');
    await loadScript(source);
    await window.createQtAppInstance(programSettings(program, pictures));
    keepForOffline();
  }

  // Once the program runs, the service worker keeps every file of the page
  // for the next start, which then needs no network. It is registered only
  // now, so that its copies come from the browser's cache, not the network.
  function keepForOffline() {
    if ('serviceWorker' in navigator)
      navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn(error));
  }

  start().catch((error) => {
    console.error(error);
    stopped(error.message || String(error));
  });
})();
