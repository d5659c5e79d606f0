// Serves a folder on 127.0.0.1 with Python's own static server (python3 -m http.server).
'use strict';
const { spawn } = require('node:child_process');

// Resolves to { port, close() } once the server listens; port 0 takes a free one.
function serve(dir, port) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const timer = setTimeout(() => { child.kill(); reject(new Error(`no static server after 20 s: ${out}`)); }, 20000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        const p = Number(m[1]);
        resolve({ address: () => ({ port: p }), close: () => child.kill() });
      }
    });
    child.stderr.on('data', () => {});  // one line per request
    child.on('error', (e) => { clearTimeout(timer); reject(e); });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`static server exited (${code}): ${out}`)); });
  });
}

module.exports = { serve };
