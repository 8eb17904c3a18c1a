// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the built site on 127.0.0.1 only, with the types browsers insist on (application/wasm) and the
// page's Content-Security-Policy also as a header. For a teacher's own machine and for the tests.
//
//   node web/serve.cjs SITE_DIR [PORT]      (PORT 0 or none: any free port)

'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');

const site = path.resolve(process.argv[2] || 'build/web/site');
const port = Number(process.argv[3] || 0);
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
};
const policy = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
  .match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];

const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  const relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.resolve(site, relative);
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain' });
    response.end('not found');
    return;
  }
  response.writeHead(200, {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Content-Security-Policy': `${policy}; frame-ancestors 'none'`,
    'X-Content-Type-Options': 'nosniff',
    'Cache-Control': 'no-cache',
  });
  fs.createReadStream(file).pipe(response);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Quorvel: http://127.0.0.1:${server.address().port}/`);
});
