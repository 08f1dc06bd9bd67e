// Serves the browser build on 127.0.0.1: `node web/serve.mjs [DIR] [PORT]` (DIR build-web, PORT 8080;
// 0 picks a free one). Only the page's own files are served, never what else the folder holds.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  'index.html': 'text/html; charset=utf-8',
  'index.js': 'text/javascript; charset=utf-8',
  'index.wasm': 'application/wasm',
  'index.data': 'application/octet-stream',
};

export function serve(directory, port = 0) {
  const root = resolve(directory);
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/+/, '') || 'index.html';
    if (!Object.prototype.hasOwnProperty.call(TYPES, name) || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    try {
      const body = await readFile(join(root, name));
      response.writeHead(200, { 'Content-Type': TYPES[name], 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not built: run make web\n');
    }
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolveServer(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const directory = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] ?? 8080);
  const server = await serve(directory, port);
  console.log(`Tumbleberry Rush: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops)`);
}
