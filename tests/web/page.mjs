// Drives the game's page in Debian's Chromium (headless, SwiftShader's WebGL2):
// opens it phone-sized, waits for the menu, taps to play, and takes screenshots.
// Usage: node page.mjs URL OUTDIR (prints the start-up time to the menu and the memory)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export function findChromium() {
  if (process.env.QV_CHROMIUM) return process.env.QV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set QV_CHROMIUM)');
}

// Debian's Chromium, headless, WebGL2 on SwiftShader, nothing of its own on the network.
export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
}

export async function openGame(browser, url, { width = 390, height = 780, ratio = 2 } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  await waitForMenu(page, log);
  return { context, page, log };
}

export async function waitForMenu(page, log) {
  try {
    await page.waitForFunction(() => window.Module && window.Module.qvMenuMs !== undefined,
                               null, { timeout: 120000 });
  } catch (e) {
    throw new Error('the menu never came up:\n' + log.slice(-20).join('\n'));
  }
  // A few frames for the menu's opening animation.
  await page.waitForTimeout(1500);
}

export async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

async function main() {
  const [url, outDir] = process.argv.slice(2);
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launchBrowser();
  try {
    const { page, log } = await openGame(browser, url);
    const menuMs = await page.evaluate(() => window.Module.qvMenuMs);
    await page.screenshot({ path: path.join(outDir, 'menu.png') });
    const vp = page.viewportSize();
    await tap(page, vp.width / 2, vp.height * 0.55);
    await page.waitForTimeout(4000);
    await page.screenshot({ path: path.join(outDir, 'run.png') });
    const memory = await page.evaluate(() => ({
      wasmBytes: window.Module.wasmMemory ? window.Module.wasmMemory.buffer.byteLength : 0,
      jsHeapBytes: performance.memory ? performance.memory.usedJSHeapSize : 0,
    }));
    fs.writeFileSync(path.join(outDir, 'page.json'), JSON.stringify({ menuMs, memory, log }, null, 1));
    console.log(JSON.stringify({ menuMs, memory }));
  } finally {
    await browser.close();
  }
}

if (import.meta.url === `file://${process.argv[1]}`) main().catch((e) => { console.error(e.message); process.exit(1); });
