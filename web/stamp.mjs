// Finishes the web page: copies the build's files from RAW into OUT under names that
// carry a hash of their content (kelvora.wasm → kelvora.<hash>.wasm), writes their
// names and sizes into index.html (with .br and .gz beside each) and the offline list into sw.js, and removes what an
// older build left in OUT.   node web/stamp.mjs RAW OUT
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [raw, out] = process.argv.slice(2);
const HASHED = ['kelvora-page.js', 'kelvora-data.js', 'kelvora.js', 'kelvora.wasm', 'kelvora.data'];
const PLAIN = ['manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
mkdirSync(out, { recursive: true });
const files = {};
const written = new Set(['index.html', 'sw.js']);
for (const name of HASHED) {
  const bytes = readFileSync(join(raw, name));
  const dot = name.lastIndexOf('.');
  const url = `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`;
  writeFileSync(join(out, url), bytes);
  files[name] = { url, size: bytes.length };
  written.add(url);
  // Compressed once here at the strongest settings, for servers that send files as they are.
  const params = { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length };
  writeFileSync(join(out, `${url}.br`), brotliCompressSync(bytes, { params }));
  writeFileSync(join(out, `${url}.gz`), gzipSync(bytes, { level: 9 }));
  written.add(`${url}.br`).add(`${url}.gz`);
}
for (const name of PLAIN) {
  copyFileSync(join(raw, name), join(out, name));
  written.add(name);
}

const page = readFileSync(join(raw, 'index.html'), 'utf8')
  .replace('/*kelvora-files*/{}', JSON.stringify(files))
  .replace('src="kelvora-page.js"', `src="${files['kelvora-page.js'].url}"`);
writeFileSync(join(out, 'index.html'), page);
const offline = ['./', ...PLAIN, ...HASHED.map((n) => files[n].url)];
const build = hashOf(page);
const worker = readFileSync(join(raw, 'sw.js'), 'utf8')
  .replace("/*kelvora-build*/''", JSON.stringify(build))
  .replace('/*kelvora-cache*/[]', JSON.stringify(offline));
writeFileSync(join(out, 'sw.js'), worker);

for (const name of readdirSync(out)) {
  if (!written.has(name) && statSync(join(out, name)).isFile()) {
    rmSync(join(out, name));
  }
}
