// The page's last build step: `node web/finish-page.mjs PAGEDIR`. Packs the icons' pictures (the
// game's PNG writer stores them unpacked), copies the manifest, and writes the service worker with
// this build's version: a digest of every file it keeps, so any change to any of them is a new build.

import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync, inflateSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const dir = process.argv[2];
if (!dir) {
  console.error('usage: node web/finish-page.mjs PAGEDIR');
  process.exit(2);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, body) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
};

// The same picture, its image data deflated at the strongest level.
function packPng(path) {
  const png = readFileSync(path);
  const parts = [png.subarray(0, 8)];
  const data = [];
  for (let offset = 8; offset < png.length;) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const whole = png.subarray(offset, offset + 12 + length);
    if (type === 'IDAT') data.push(png.subarray(offset + 8, offset + 8 + length));
    else if (type === 'IEND') parts.push(chunk('IDAT', deflateSync(inflateSync(Buffer.concat(data)), { level: 9 })), whole);
    else parts.push(whole);
    offset += 12 + length;
  }
  writeFileSync(path, Buffer.concat(parts));
}

for (const size of [192, 512]) packPng(join(dir, `icon-${size}.png`));
copyFileSync(join(here, 'manifest.webmanifest'), join(dir, 'manifest.webmanifest'));

// What an offline start needs. The large icon is only for installing, which is done online: it
// stays out, so a first visit downloads no more than the page needs.
const files = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon-192.png'];
const digest = createHash('sha256');
for (const name of [...files, 'icon-512.png']) digest.update(name).update(readFileSync(join(dir, name)));
const version = digest.digest('hex').slice(0, 16);
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace('{{{ VERSION }}}', version)
  .replace('{{{ FILES }}}', JSON.stringify(files));
writeFileSync(join(dir, 'sw.js'), worker);
console.log(`web: build ${version}`);
