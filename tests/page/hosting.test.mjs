// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a host it shares, served by Debian's nginx and Apache with the configuration that
// docs/hosting.md gives (read from it): at /games/bookorder/, beside a copy of a later build at
// /games/bookorder-test/ and another app with its own worker and offline cache at /other/, on one
// origin. Over HTTPS, with a certificate of the test's own authority that the browser's
// certificate database trusts: both copies play, the folders asked without their slash included;
// both open and play offline once visited, each its own build; the other app's cache and offline
// page survive, and an earlier build's cache that holds files outside a copy's folder; the
// browser takes the copies for two apps. Over plain HTTP on 127.0.0.1, which
// is a secure context as localhost is, the same; under another name for it, which is no secure
// context and has no service worker, both copies play. And what each server sends:
// the types, the revalidation of the page and its worker, the redirect, the compression.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import {
    ProjectRoot, siteFolder, launchChromium, openPage, gotoBoard, Oracle, settledBoard, clickOn, workerInCharge,
    rebuildSite, rebuildMark, siteVersion, cacheName, readBoard,
} from './harness.mjs';

const Copies = ['bookorder', 'bookorder-test'];
const Tables = JSON.parse(readFileSync(process.env.BOOKORDER_BOOK_TABLES, 'utf8'));
const OtherCache = 'other-offline';
const OtherText = 'The other app, offline too';
// The worker runs as root's children do, and reads the site as nobody.
const AsRoot = process.getuid() === 0;
// A name of 127.0.0.1 that is not loopback's own, for Chromium alone: no secure context over HTTP.
const PlainName = 'bookorder.test';

let work;
let www;
let browser;
const tls = {};
const versions = {};
before(async () => {
    work = mkdtempSync(join(tmpdir(), 'bookorder-hosting '));
    chmodSync(work, 0o755);
    if (AsRoot)
        assertOpenToOthers(dirname(work));
    www = join(work, 'www');
    cpSync(siteFolder(), join(www, 'games', 'bookorder'), { recursive: true });
    cpSync(siteFolder(), join(www, 'games', 'bookorder-test'), { recursive: true });
    // The test copy is another build: one file changed, the page and its worker stamped again.
    rebuildSite(join(www, 'games', 'bookorder-test'));
    for (const copy of Copies)
        versions[copy] = siteVersion(join(www, 'games', copy));
    writeOtherApp(join(www, 'other'));
    readableByAll(www);
    makeCertificates();
    browser = await launchChromium({ env: { ...process.env, HOME: tls.home }, args: [`--host-resolver-rules=MAP ${PlainName} 127.0.0.1`] });
});
after(async () => {
    await browser?.close();
    if (work)
        rmSync(work, { recursive: true, force: true });
});

// Every folder from `folder` up to the root must let the servers' workers through, as on a machine;
// a chroot made with mktemp -d has a root folder closed to all but root, where they get 403s.
function assertOpenToOthers(folder) {
    for (let at = folder; ; at = dirname(at)) {
        assert.ok((statSync(at).mode & 0o001) !== 0,
            `${at} is closed to other users (mode ${(statSync(at).mode & 0o777).toString(8)}): the web servers' workers, which run as nobody, cannot reach the site below it`);
        if (at === dirname(at))
            return;
    }
}

// The site as a host has it, whatever the umask it was written under: the servers' workers read it
// as another user.
function readableByAll(folder) {
    chmodSync(folder, 0o755);
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
        if (entry.isDirectory())
            readableByAll(join(folder, entry.name));
        else
            chmodSync(join(folder, entry.name), 0o644);
    }
}

// Another offline app of the same origin: its page, kept by its worker in a cache of its own.
function writeOtherApp(folder) {
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Other app</title><link rel="icon" href="data:,"></head>
<body><p id="Other">${OtherText}</p><script src="register.js"></script></body></html>
`);
    writeFileSync(join(folder, 'register.js'), 'navigator.serviceWorker.register("sw.js");\n');
    writeFileSync(join(folder, 'sw.js'), `const Cache = "${OtherCache}";
self.addEventListener("install", (event) => event.waitUntil(caches.open(Cache)
    .then((cache) => cache.addAll(["./", "register.js"])).then(() => self.skipWaiting())));
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => event.respondWith(fetch(event.request)
    .catch(() => caches.match(event.request, { cacheName: Cache }))));
`);
}

function run(command, args) {
    const result = spawnSync(command, args, { encoding: 'utf8' });
    if (result.error || result.status !== 0)
        throw new Error(`${command} ${args.join(' ')} failed: ${result.error?.message ?? ''}${result.stdout}${result.stderr}`);
    return result.stdout;
}

// An authority of the test's own, a certificate for 127.0.0.1 it signs, and a HOME for Chromium
// whose certificate database (NSS's, which Chromium on Linux reads) trusts the authority.
function makeCertificates() {
    const at = (name) => join(work, name);
    run('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=Book Order test authority',
        '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
        '-keyout', at('ca.key'), '-out', at('ca.pem')]);
    run('openssl', ['req', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=127.0.0.1', '-keyout', at('host.key'), '-out', at('host.csr')]);
    writeFileSync(at('host.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n');
    run('openssl', ['x509', '-req', '-in', at('host.csr'), '-CA', at('ca.pem'), '-CAkey', at('ca.key'), '-CAcreateserial',
        '-days', '2', '-extfile', at('host.ext'), '-out', at('host.pem')]);
    tls.home = at('home');
    const database = join(tls.home, '.pki', 'nssdb');
    mkdirSync(database, { recursive: true });
    run('certutil', ['-d', `sql:${database}`, '-N', '--empty-password']);
    run('certutil', ['-d', `sql:${database}`, '-A', '-n', 'Book Order test authority', '-t', 'C,,', '-i', at('ca.pem')]);
    tls.ca = readFileSync(at('ca.pem'));
    tls.certificate = at('host.pem');
    tls.key = at('host.key');
}

// The configuration docs/hosting.md gives for `language`, its blocks in order, for the copy in
// `copy` of a site whose root is `root`.
function documented(language, copy, root) {
    const text = readFileSync(join(ProjectRoot, 'docs', 'hosting.md'), 'utf8');
    const blocks = [...text.matchAll(new RegExp(`\`\`\`${language}\\n([\\s\\S]*?)\`\`\``, 'g'))].map((match) => match[1]);
    if (!blocks.length)
        throw new Error(`docs/hosting.md has no \`\`\`${language} block`);
    return blocks.map((block) => block.replaceAll('/var/www/html', root).replace(/\/games\/bookorder(?=[/"])/g, `/games/${copy}`));
}

const freePort = () => new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
        const { port } = server.address();
        server.close(() => resolve(port));
    });
});

const accepts = (port) => new Promise((resolve) => {
    const socket = connect(port, '127.0.0.1', () => {
        socket.destroy();
        resolve(true);
    });
    socket.on('error', () => resolve(false));
});

const Servers = {
    nginx: (folder, ports) => {
        // The first block is for nginx's http context, once for the host; the second for each copy.
        const [host] = documented('nginx', Copies[0], www);
        const copies = Copies.map((copy) => documented('nginx', copy, www)[1]).join('\n');
        writeFileSync(join(folder, 'nginx.conf'), `${AsRoot ? 'user nobody nogroup;\n' : ''}daemon off;
pid "${folder}/nginx.pid";
error_log "${folder}/error.log";
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log "${folder}/access.log";
    client_body_temp_path "${folder}/body";
    proxy_temp_path "${folder}/proxy";
    fastcgi_temp_path "${folder}/fastcgi";
    uwsgi_temp_path "${folder}/uwsgi";
    scgi_temp_path "${folder}/scgi";
    # As Debian's nginx.conf has it.
    gzip on;
${host}
    server {
        listen 127.0.0.1:${ports.http};
        listen 127.0.0.1:${ports.https} ssl;
        ssl_certificate "${tls.certificate}";
        ssl_certificate_key "${tls.key}";
        root "${www}";
${copies}
    }
}
`);
        return ['nginx', ['-p', `${folder}/`, '-e', `${folder}/error.log`, '-c', `${folder}/nginx.conf`]];
    },
    apache: (folder, ports) => {
        const modules = ['mpm_event', 'authz_core', 'mime', 'dir', 'headers', 'rewrite', 'filter', 'deflate', 'ssl', 'socache_shmcb']
            .map((name) => `LoadModule ${name}_module /usr/lib/apache2/modules/mod_${name}.so`).join('\n');
        const copies = Copies.map((copy) => documented('apache', copy, www)[0]).join('\n');
        writeFileSync(join(folder, 'apache.conf'), `ServerRoot "${folder}"
DefaultRuntimeDir "${folder}"
PidFile "${folder}/apache.pid"
ErrorLog "${folder}/error.log"
LogLevel warn
${modules}
${AsRoot ? 'User nobody\nGroup nogroup\n' : ''}ServerName 127.0.0.1
Listen 127.0.0.1:${ports.http}
Listen 127.0.0.1:${ports.https} https
TypesConfig /etc/mime.types
DocumentRoot "${www}"
<Directory "${www}">
    Require all granted
</Directory>
# As Debian's deflate.conf has it.
AddOutputFilterByType DEFLATE text/html text/plain text/xml text/css text/javascript application/javascript application/wasm
<VirtualHost 127.0.0.1:${ports.https}>
    SSLEngine on
    SSLCertificateFile "${tls.certificate}"
    SSLCertificateKeyFile "${tls.key}"
</VirtualHost>
${copies}
`);
        return ['apache2', ['-f', `${folder}/apache.conf`, '-DFOREGROUND']];
    },
};

// `name` in the foreground, in a folder of its own with its configuration, pid and logs, on two
// free ports of 127.0.0.1: HTTP and HTTPS. Resolves once both take connections.
async function startWebServer(name) {
    const folder = mkdtempSync(join(work, `${name}-`));
    chmodSync(folder, 0o755);
    const ports = { http: await freePort(), https: await freePort() };
    const [command, args] = Servers[name](folder, ports);
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stderr.on('data', (chunk) => { output += chunk; });
    const log = () => {
        try {
            return `${output}${readFileSync(join(folder, 'error.log'), 'utf8')}`;
        } catch {
            return output;
        }
    };
    const stop = () => new Promise((resolve) => {
        if (child.exitCode !== null || child.signalCode !== null)
            return resolve();
        child.once('exit', resolve);
        child.kill('SIGTERM');
        return undefined;
    });
    process.on('exit', () => child.exitCode === null && child.kill('SIGKILL'));
    const started = Date.now();
    while (!(await accepts(ports.http) && await accepts(ports.https))) {
        if (child.exitCode !== null || Date.now() - started > 15000) {
            await stop();
            throw new Error(`${command} ${args.join(' ')} did not listen on ${ports.http} and ${ports.https} (exit ${child.exitCode}): ${log()}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return { http: `http://127.0.0.1:${ports.http}`, https: `https://127.0.0.1:${ports.https}`, stop, log };
}

function ask(url, headers = {}) {
    return new Promise((resolve, reject) => {
        const client = url.startsWith('https:') ? https : http;
        const request = client.get(url, { headers, ca: tls.ca }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
        });
        request.setTimeout(10000, () => request.destroy(new Error(`no answer from ${url} in 10 s`)));
        request.on('error', reject);
    });
}

// What the server sends for each copy, against what docs/hosting.md says it must.
async function headerProblems(base) {
    const problems = [];
    const expect = async (path, headers, check) => {
        try {
            const answer = await ask(`${base}${path}`, headers);
            const problem = check(answer);
            if (problem)
                problems.push(`${path}: ${problem}`);
        } catch (error) {
            problems.push(`${path}: ${error.message}`);
        }
    };
    const header = (name, pattern) => ({ status, headers }) => (status === 200 && pattern.test(headers[name] ?? '') ? ''
        : `${status}, ${name} ${JSON.stringify(headers[name] ?? null)}, expected ${pattern}`);
    for (const copy of Copies) {
        const folder = `/games/${copy}`;
        await expect(folder, {}, ({ status, headers }) => ([301, 302, 308].includes(status)
            && new URL(headers.location ?? '', `${base}${folder}`).href === `${base}${folder}/` ? ''
            : `${status} to ${JSON.stringify(headers.location ?? null)}, expected a redirect to ${base}${folder}/`));
        await expect(`${folder}/bookorder.wasm`, {}, header('content-type', /^application\/wasm$/));
        await expect(`${folder}/manifest.webmanifest`, {}, header('content-type', /^application\/manifest\+json/));
        for (const script of ['board.js', 'bookorder.js', 'sw.js'])
            await expect(`${folder}/${script}`, {}, header('content-type', /^(text|application)\/javascript/));
        for (const path of ['/', '/index.html', '/index.es.html', '/index.zh-Hant.html', '/sw.js'])
            await expect(`${folder}${path}`, {}, header('cache-control', /\bno-cache\b/));
        for (const file of ['bookorder.wasm', 'bookorder.js', 'board.js', 'manifest.webmanifest', 'icon.svg', 'index.html', 'index.ko.html'])
            await expect(`${folder}/${file}`, { 'Accept-Encoding': 'gzip' }, header('content-encoding', /^gzip$/));
    }
    return problems;
}

// Accept-Language as browsers send it, and as few do: each of the page's languages, their
// variants, lists whose first languages the page lacks, tags that only begin as one of its
// languages does, and none.
const AcceptLanguages = [
    ...Object.keys(Tables), 'ES', 'es-MX', 'es-419;q=0.9', 'pt', 'pt-PT', 'fr-CA,fr;q=0.9', 'de-AT', 'de_CH', 'ko-KR',
    'zh', 'zh-CN', 'zh-SG', 'zh-Hans', 'zh-TW', 'zh-HK', 'zh-MO', 'zh-Hant', 'zh-Hant-TW', 'zh-Hans-HK', 'zh-yue-HK', 'zh-Hans-TW',
    'nl,de;q=0.8', 'nl-NL, nl;q=0.9, en;q=0.8, es;q=0.7', 'en-US,es;q=0.5', 'ja', 'ja,zh-TW;q=0.5', 'esperanto,es',
    'eo, fr', 'dee,pt', 'x-klingon,ko', 'ja,,zh-HK', '*', 'ja;q=0.8,*;q=0.1', '',
];
// The language the rules choose for a browser that sends `header`: its tags in order.
function rulesChoice(header) {
    const tags = header.split(',').map((item) => item.split(';')[0].trim()).filter((tag) => tag && tag !== '*');
    return tags.length ? Oracle.choose(tags) : 'en';
}
const pageLanguage = (body) => /<html lang="([^"]+)"/.exec(body.toString('utf8'))?.[1] ?? null;

// The page each Accept-Language gets at the folder's own address, against the rules' choice; a
// page asked by its name, whatever the language.
async function languageProblems(base) {
    const problems = [];
    for (const copy of Copies) {
        const folder = `${base}/games/${copy}/`;
        for (const header of AcceptLanguages) {
            const expected = rulesChoice(header);
            try {
                const { status, headers, body } = await ask(folder, header ? { 'Accept-Language': header } : {});
                const served = pageLanguage(body);
                if (status !== 200 || served !== expected)
                    problems.push(`/games/${copy}/ for Accept-Language ${JSON.stringify(header)}: ${status}, the page in ${served}, the rules choose ${expected}`);
                if (!/\baccept-language\b/i.test(headers.vary ?? ''))
                    problems.push(`/games/${copy}/ for Accept-Language ${JSON.stringify(header)}: Vary ${JSON.stringify(headers.vary ?? null)}, expected Accept-Language in it`);
            } catch (error) {
                problems.push(`/games/${copy}/ for Accept-Language ${JSON.stringify(header)}: ${error.message}`);
            }
        }
        for (const [path, language] of [['index.html?lang=en', 'en'], ['index.ko.html?lang=ko', 'ko'], ['?lang=en', 'es']]) {
            const { status, body } = await ask(`${folder}${path}`, { 'Accept-Language': 'es-ES,es;q=0.9' });
            if (status !== 200 || pageLanguage(body) !== language)
                problems.push(`/games/${copy}/${path} for a Spanish browser: ${status}, the page in ${pageLanguage(body)}, expected ${language}`);
        }
    }
    return problems;
}

// Plays `moves` due moves, each checked against the rules (of `language`).
async function playMoves(page, moves, language = 'en') {
    const oracle = await Oracle.start('--rules', language);
    try {
        for (let move = 0; move < moves; ++move) {
            const button = oracle.board.due;
            await clickOn(page, `AFButton${button}`);
            const differences = await settledBoard(page, await oracle.apply({ kind: 'press', button }));
            if (differences.length)
                throw new Error(`move ${move + 1}: ${differences.join('; ')}`);
        }
    } finally {
        oracle.stop();
    }
}

// Runs `step`, keeping what failed in it under `label` rather than stopping: every failure of a
// host is told at once.
async function step(failures, label, body) {
    try {
        await body();
    } catch (error) {
        failures.push(`${label}: ${error.message.split('\n')[0]}`);
    }
}

const LegacyElsewhere = 'bookorder-fedcba9876543210';
const Legacy = {
    'bookorder-0123456789abcdef': ['/games/bookorder/', '/games/bookorder/board.js'],
    [LegacyElsewhere]: ['/games/bookorder/board.js', '/games/bookorder-old/board.js'],
};

const Mark = { bookorder: '', 'bookorder-test': 'changed' };

async function secureHost(base, failures, seen) {
    const { context, page, close } = await openPage(browser);
    const before = failures.length;
    try {
        await step(failures, 'the other app', async () => {
            await page.goto(`${base}/other/`);
            await page.waitForFunction(async (name) => navigator.serviceWorker.controller !== null && await caches.has(name),
                OtherCache, { timeout: 10000, polling: 100 });
        });
        // Caches as a build from before the scope named them left them: one of the copy at
        // /games/bookorder/, and one of a copy whose files lie beside it too.
        await step(failures, 'the caches of earlier builds', () => page.evaluate(async (legacy) => {
            for (const [name, paths] of Object.entries(legacy)) {
                const cache = await caches.open(name);
                for (const path of paths)
                    await cache.put(new URL(path, location.href).href, new Response('an earlier build'));
            }
        }, Legacy));
        const identities = {};
        for (const copy of Copies) {
            await step(failures, `${copy} online`, async () => {
                await gotoBoard(page, `${base}/games/${copy}`);
                assert.equal(page.url(), `${base}/games/${copy}/`, 'the address the folder without its slash led to');
                await workerInCharge(page);
                assert.equal(await rebuildMark(page), Mark[copy], 'the build that played');
                await playMoves(page, 3);
                const cdp = await context.newCDPSession(page);
                const { errors } = await cdp.send('Page.getAppManifest');
                identities[copy] = (await cdp.send('Page.getAppId')).appId;
                await cdp.detach();
                assert.deepEqual(errors, [], 'Chromium\'s errors in the manifest');
            });
        }
        await step(failures, 'the identities', async () => {
            for (const copy of Copies)
                assert.equal(identities[copy], `${base}/games/${copy}/`, `${copy}'s identity is ${identities[copy]}, not its folder's`);
            assert.notEqual(identities.bookorder, identities['bookorder-test'], 'both copies have one identity');
        });
        await step(failures, 'the caches', async () => {
            const names = (await page.evaluate(() => caches.keys())).sort();
            const expected = [OtherCache, LegacyElsewhere, ...Copies.map((copy) => cacheName(versions[copy], `${base}/games/${copy}/`))].sort();
            assert.deepEqual(names, expected, `the caches on the origin after both copies were visited are ${JSON.stringify(names)}, `
                + `expected ${JSON.stringify(expected)}`);
        });
        await context.setOffline(true);
        for (const copy of Copies) {
            await step(failures, `${copy} offline`, async () => {
                await gotoBoard(page, `${base}/games/${copy}/`);
                assert.equal(await rebuildMark(page), Mark[copy], 'the build that played offline');
                await playMoves(page, 2);
            });
        }
        await step(failures, 'the other app offline', async () => {
            await page.goto(`${base}/other/`);
            assert.equal(await page.locator('#Other').textContent({ timeout: 5000 }), OtherText);
        });
        if (failures.length === before) {
            seen.push(`${base}: both copies played online and offline, each its own build; identities ${Object.values(identities).join(' and ')}; `
                + 'the other app\'s cache and page kept');
        }
    } finally {
        await context.setOffline(false);
        await close(/net::ERR_INTERNET_DISCONNECTED|Failed to load resource/).catch((error) => failures.push(error.message));
    }
}

async function plainHost(base, failures, seen) {
    const { page, close } = await openPage(browser);
    const before = failures.length;
    try {
        for (const copy of Copies) {
            await step(failures, `${copy} over HTTP`, async () => {
                await gotoBoard(page, `${base}/games/${copy}`);
                assert.equal(page.url(), `${base}/games/${copy}/`, 'the address the folder without its slash led to');
                assert.equal(await rebuildMark(page), Mark[copy], 'the build that played');
                assert.deepEqual(await page.evaluate(() => [window.isSecureContext, 'serviceWorker' in navigator]), [false, false],
                    'a secure context and a service worker on plain HTTP');
                await playMoves(page, 3);
            });
        }
        if (failures.length === before)
            seen.push(`${base}: both copies played, without a worker (no secure context)`);
    } finally {
        await close().catch((error) => failures.push(error.message));
    }
}

// A browser set to Spanish, on its first visit to the copy's folder: the Spanish page is the one
// document it loads, and its address becomes the Spanish page's; the worker keeps Spanish, and
// the page opens in Spanish offline, by either address; its list's English opens English.
async function spanishVisit(base, failures, seen) {
    const { context, page, close } = await openPage(browser, { locale: 'es-ES' });
    const folder = `${base}/games/bookorder/`;
    const documents = [];
    page.on('request', (request) => {
        if (request.isNavigationRequest() && request.frame() === page.mainFrame())
            documents.push(request.url());
    });
    const before = failures.length;
    try {
        await step(failures, 'a Spanish browser\'s first visit', async () => {
            await gotoBoard(page, folder);
            assert.deepEqual(documents, [folder], 'the documents the visit loaded');
            assert.equal(page.url(), `${folder}index.es.html?lang=es`, 'the address the Spanish page took');
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
            assert.deepEqual((await readBoard(page)).texts, Tables.es.start);
            await workerInCharge(page);
            await playMoves(page, 2, 'es');
        });
        // What the first visit kept: a visit after it asks the worker for every language.
        await context.setOffline(true);
        for (const address of [`${folder}index.es.html?lang=es`, folder]) {
            await step(failures, `a Spanish browser offline at ${address}`, async () => {
                await gotoBoard(page, address);
                assert.equal(await page.evaluate(() => document.documentElement.lang), 'es');
                await playMoves(page, 2, 'es');
            });
        }
        await context.setOffline(false);
        // English from the list: the host's choice for the folder does not send it back.
        await step(failures, 'a Spanish browser choosing English', async () => {
            await Promise.all([page.waitForURL(/\?lang=en$/), page.click('#Languages a[hreflang="en"]')]);
            await page.waitForFunction(() => document.readyState === 'complete');
            assert.equal(page.url(), `${folder}index.html?lang=en`);
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
            await playMoves(page, 1);
        });
        if (failures.length === before)
            seen.push(`${base}: a Spanish browser got the Spanish page at the folder, as its only document, and played it offline`);
    } finally {
        await context.setOffline(false);
        await close(/net::ERR_INTERNET_DISCONNECTED|Failed to load resource/).catch((error) => failures.push(error.message));
    }
}

for (const name of Object.keys(Servers)) {
    test(`${name} serves the page in a folder beside a test copy and another app, over HTTPS and HTTP`, async () => {
        const server = await startWebServer(name);
        const failures = [];
        const seen = [];
        try {
            for (const base of [server.https, server.http]) {
                for (const problem of await headerProblems(base))
                    failures.push(`${base}${problem}`);
                failures.push(...(await languageProblems(base)).map((problem) => `${base}${problem}`));
            }
            await spanishVisit(server.https, failures, seen);
            // 127.0.0.1 is a secure context over HTTP too, as localhost is; another name for it
            // is not, as a host's own name over HTTP is not.
            await secureHost(server.https, failures, seen);
            await secureHost(server.http, failures, seen);
            await plainHost(server.http.replace('127.0.0.1', PlainName), failures, seen);
        } finally {
            await server.stop();
        }
        for (const line of seen)
            console.log(`hosting, ${name}: ${line}`);
        assert.deepEqual(failures, [], `${name}: what did not hold (its log: ${server.log().trim().split('\n').slice(-5).join(' | ')})`);
    });
}
