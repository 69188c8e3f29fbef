// A small static server for the web build: node web/serve.mjs --root build/web/site [--port 8080]
// [--host 127.0.0.1] [--https --cert FILE --key FILE] [--quiet]. It serves the files of one folder with their
// types (.wasm as application/wasm, which streaming compilation needs), compressed with gzip when the
// browser takes it, never a file outside the folder, and nothing but GET and HEAD. It prints
// "serving ROOT on URL" once it listens (--port 0 picks a free port; the line tells which).
import { createServer as createHttpServer } from "node:http";
import { createServer as createHttpsServer } from "node:https";
import { readFileSync, statSync, readFile } from "node:fs";
import { extname, join, resolve, sep } from "node:path";
import { networkInterfaces } from "node:os";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".txt": "text/plain; charset=utf-8",
};

function parseArgs(argv) {
  const options = { root: "build/web/site", port: 8080, host: "127.0.0.1", https: false, quiet: false };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value`);
      return argv[++i];
    };
    if (arg === "--root") options.root = value();
    else if (arg === "--port") options.port = Number(value());
    else if (arg === "--host") options.host = value();
    else if (arg === "--https") options.https = true;
    else if (arg === "--cert") options.cert = value();
    else if (arg === "--key") options.key = value();
    else if (arg === "--quiet") options.quiet = true;
    else throw new Error(`unknown option ${arg}`);
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
    throw new Error("--port needs a number from 0 to 65535");
  if (options.https && (!options.cert || !options.key)) throw new Error("--https needs --cert and --key");
  return options;
}

let options;
try {
  options = parseArgs(process.argv.slice(2));
} catch (e) {
  console.error(`serve: ${e.message}`);
  process.exit(2);
}

const root = resolve(options.root);
try {
  if (!statSync(root).isDirectory()) throw new Error("not a folder");
} catch {
  console.error(`serve: ${root} is not a folder (build the web preset first)`);
  process.exit(1);
}

// Compressed copies, kept while the file is unchanged.
const compressed = new Map();

function fileFor(urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split("?")[0].split("#")[0]);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  if (path.endsWith("/")) path += "index.html";
  const file = resolve(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) return null;
  return file;
}

function handle(request, response) {
  const send = (status, text) => {
    response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-store" });
    response.end(request.method === "HEAD" ? undefined : text);
  };
  if (request.method !== "GET" && request.method !== "HEAD") return send(405, "method not allowed\n");
  const file = fileFor(request.url || "/");
  if (!file) return send(400, "bad path\n");
  let info;
  try {
    info = statSync(file);
  } catch {
    return send(404, "not found\n");
  }
  if (!info.isFile()) return send(404, "not found\n");
  const type = TYPES[extname(file).toLowerCase()] || "application/octet-stream";
  readFile(file, (error, body) => {
    if (error) return send(500, "cannot read the file\n");
    const headers = {
      "Content-Type": type,
      // A rebuilt game must be the one the next reload gets.
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
      "Cross-Origin-Opener-Policy": "same-origin",
      Vary: "Accept-Encoding",
    };
    const gzip = /\bgzip\b/.test(String(request.headers["accept-encoding"] || "")) && body.length > 1024;
    if (gzip) {
      const stamp = `${info.mtimeMs}:${info.size}`;
      let entry = compressed.get(file);
      if (!entry || entry.stamp !== stamp) {
        entry = { stamp, body: gzipSync(body, { level: 6 }) };
        compressed.set(file, entry);
      }
      body = entry.body;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
    if (!options.quiet) console.log(`${request.method} ${request.url} 200`);
  });
}

const server = options.https
  ? createHttpsServer({ cert: readFileSync(options.cert), key: readFileSync(options.key) }, handle)
  : createHttpServer(handle);

server.on("error", (e) => {
  console.error(`serve: ${e.message}`);
  process.exit(1);
});

server.listen(options.port, options.host, () => {
  const port = server.address().port;
  const scheme = options.https ? "https" : "http";
  const anyHost = ["0.0.0.0", "::", "127.0.0.1"].includes(options.host);
  const shown = anyHost ? "localhost" : options.host;
  console.log(`serving ${root} on ${scheme}://${shown.includes(":") ? `[${shown}]` : shown}:${port}/`);
  if (options.host === "0.0.0.0") {
    for (const list of Object.values(networkInterfaces())) {
      for (const address of list || []) {
        if (address.family === "IPv4" && !address.internal)
          console.log(`  on this network: ${scheme}://${address.address}:${port}/`);
      }
    }
  }
});

for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => {
    server.close(() => process.exit(0));
    if (server.closeAllConnections) server.closeAllConnections();
  });
}
