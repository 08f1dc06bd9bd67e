// Serves the browser build on 127.0.0.1: `node web/serve.mjs [DIR] [PORT]` (DIR build-web, PORT 8080;
// 0 picks a free one). Only the page's own files are served, never what else the folder holds, with
// their types and compressed as the browser asks (brotli, else gzip), as a real host would.

import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const TYPES = {
  'index.html': 'text/html; charset=utf-8',
  'index.js': 'text/javascript; charset=utf-8',
  'index.wasm': 'application/wasm',
  'index.data': 'application/octet-stream',
  'sw.js': 'text/javascript; charset=utf-8',
  'manifest.webmanifest': 'application/manifest+json',
  'icon-192.png': 'image/png',
  'icon-512.png': 'image/png',
};
// Pictures are packed already.
const PACKED = new Set(['icon-192.png', 'icon-512.png']);

export function serve(directory, port = 0) {
  const root = resolve(directory);
  // Compressed once per file and version of it: brotli at its best is slow, and a test loads often.
  const packed = new Map();
  const encoded = async (name, encoding) => {
    const path = join(root, name);
    const { mtimeMs, size } = await stat(path);
    const key = `${name} ${encoding} ${mtimeMs} ${size}`;
    if (!packed.has(key)) {
      const body = await readFile(path);
      packed.set(key, encoding === 'br'
        ? brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 5, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } })
        : encoding === 'gzip' ? gzipSync(body, { level: 9 }) : body);
    }
    return packed.get(key);
  };
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/+/, '') || 'index.html';
    if (!Object.prototype.hasOwnProperty.call(TYPES, name) || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    const encoding = PACKED.has(name) ? '' : /\bbr\b/.test(accepted) ? 'br' : /\bgzip\b/.test(accepted) ? 'gzip' : '';
    try {
      const body = await encoded(name, encoding);
      const headers = { 'Content-Type': TYPES[name], 'Content-Length': body.length, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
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
