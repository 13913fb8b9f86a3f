// Serves the web build on 127.0.0.1 (only this machine can reach it):
//   node web/serve.mjs [DIR=build/web] [PORT=8080]
// Also used by the browser test, which starts it on a free port.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { createHash } from 'node:crypto';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.svg']);

// Files whose names carry a hash of their content (see web/stamp.mjs) never change.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

/// The body in the best encoding the browser accepts: brotli, else gzip, else as it is.
/// A file compressed at build time (FILE.br, FILE.gz) is sent as it was made.
async function encode(file, body, accepted) {
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (new RegExp(`\\b${encoding}\\b`).test(accepted)) {
      try {
        return { encoding, body: await readFile(file + ext) };
      } catch {
        break; // none made: compressed here
      }
    }
  }
  if (/\bbr\b/.test(accepted)) {
    const params = { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length };
    return { encoding: 'br', body: brotliCompressSync(body, { params }) };
  }
  if (/\bgzip\b/.test(accepted)) {
    return { encoding: 'gzip', body: gzipSync(body, { level: 9 }) };
  }
  return { encoding: null, body };
}

// Compressed once per file and encoding, for every server of this process.
const encoded = new Map();

/// Starts the server; resolves to { server, url } once it listens. Hashed files are sent
/// as immutable, everything else (the page, the service worker, the manifest) is
/// revalidated with its ETag; compressible files go compressed.
export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end();
        return;
      }
      if ((await stat(file)).isDirectory()) {
        file = join(file, 'index.html');
      }
      const ext = extname(file);
      const plain = await readFile(file);
      const accepted = COMPRESSIBLE.has(ext) ? req.headers['accept-encoding'] || '' : '';
      const key = `${file}:${accepted}`;
      let sent = encoded.get(key);
      if (!sent || sent.source.length !== plain.length || !sent.source.equals(plain)) {
        const tag = createHash('sha256').update(plain).digest('base64url').slice(0, 22);
        sent = { source: plain, tag, ...(await encode(file, plain, accepted)) };
        encoded.set(key, sent);
      }
      // The ETag names the bytes sent, so it differs per encoding.
      const etag = `"${sent.tag}${sent.encoding ? '-' + sent.encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      if (sent.encoding) {
        headers['Content-Encoding'] = sent.encoding;
      }
      headers['Content-Length'] = sent.body.length;
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : sent.body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      done({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir = 'build/web', port = '8080'] = process.argv.slice(2);
  const { url } = await serve(dir, Number(port));
  console.log(`Kelvora: ${url} (Ctrl+C stops)`);
}
