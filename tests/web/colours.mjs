// The window read as a user with low vision reads it, from the pixels of a screenshot: after the
// worked example every caption, unit and result, and the mass per metre, reaches a text contrast
// against its ground, and every rule and the frame a graphic one against the window's ground; the
// list's arrow is still an arrow and the failure box still shows its icon. On an ordinary light
// system, a dark one, and under forced colours on a light and a dark one; and a scheme switched
// while the page is open is taken at once.
//   node colours.mjs --site DIR --table FILE [--screenshots DIR]
import { join } from "node:path";
import { argument, browser, check, equal, finish, open, serve } from "./harness.mjs";
import { clickHandled, typeSteps } from "./window.mjs";
import { readFileSync } from "node:fs";

const table = JSON.parse(readFileSync(argument("table"), "utf8"));
const screenshots = argument("screenshots", "");
const server = await serve(argument("site"));
const worked = table.scenarios[0];

const kText = 4.5, kGraphic = 3;

const kSchemes = [
  { name: "light", media: { colorScheme: "light", forcedColors: "none" } },
  { name: "dark", media: { colorScheme: "dark", forcedColors: "none" } },
  { name: "forced-light", media: { colorScheme: "light", forcedColors: "active" } },
  { name: "forced-dark", media: { colorScheme: "dark", forcedColors: "active" } },
];

// WCAG 2's contrast of two [r, g, b] colours.
function luminance(c) {
  const linear = (v) => { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}
function contrast(a, b) {
  const la = luminance(a), lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}
const css = (c) => `rgb(${c.join(",")})`;

// The pixels of a PNG, decoded by the browser in a blank page of its own (no page's rules apply).
async function pixels(context, png) {
  const blank = await context.newPage();
  try {
    return await blank.evaluate(async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext("2d");
      g.drawImage(image, 0, 0);
      const data = g.getImageData(0, 0, image.width, image.height).data;
      let text = "";
      for (let at = 0; at < data.length; at += 0x8000) text += String.fromCharCode(...data.subarray(at, at + 0x8000));
      return { width: image.width, height: image.height, data: btoa(text) };
    }, `data:image/png;base64,${png.toString("base64")}`).then((image) => ({ ...image, data: Buffer.from(image.data, "base64") }));
  } finally {
    await blank.close();
  }
}

// The screen as a picture: what the browser painted, read back pixel by pixel.
async function screen(page, file) {
  const png = await page.screenshot({ animations: "disabled", caret: "hide" });
  if (screenshots && file) (await import("node:fs")).writeFileSync(join(screenshots, file), png);
  const image = await pixels(page.context(), png);
  image.at = (x, y) => { const i = (y * image.width + x) * 4; return [image.data[i], image.data[i + 1], image.data[i + 2]]; };
  return image;
}

// The colours inside a box (whole CSS pixels, at a device scale of 1), commonest first.
function coloursIn(image, box) {
  const seen = new Map();
  for (let y = Math.max(0, box.y); y < Math.min(image.height, box.y + box.height); ++y)
    for (let x = Math.max(0, box.x); x < Math.min(image.width, box.x + box.width); ++x) {
      const c = image.at(x, y), key = c.join(",");
      const entry = seen.get(key);
      if (entry) entry.count += 1;
      else seen.set(key, { colour: c, count: 1 });
    }
  return [...seen.values()].sort((a, b) => b.count - a.count);
}

// The commonest colour of a text's box (its ground) and the one that stands out most against it
// (its ink, which antialiasing only lightens at the edges).
function groundAndInk(image, box) {
  const colours = coloursIn(image, box);
  const ground = colours[0].colour;
  let ink = ground;
  for (const { colour } of colours) if (contrast(colour, ground) > contrast(ink, ground)) ink = colour;
  return { ground, ink };
}

const boxOf = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height) };
}, selector);
const inset = (b, n) => ({ x: b.x + n, y: b.y + n, width: b.width - 2 * n, height: b.height - 2 * n });

const ids = (page, selector) => page.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.id), selector);

// Every text and shape of the window, read from `image`.
async function checkReadable(page, image, scheme) {
  const texts = await ids(page, "#Form1 .Label, #Form1 .StaticText");
  check(texts.length > 0, `${scheme}: the window has texts`);
  for (const id of texts) {
    const { ground, ink } = groundAndInk(image, inset(await boxOf(page, `#${id}`), 1));
    const c = contrast(ground, ink);
    check(c >= kText, `${scheme}: ${id} reads at ${c.toFixed(2)} (${css(ink)} on ${css(ground)})`);
  }
  // The window's ground beside the first caption, as a rule and the frame are read against it.
  const caption = await boxOf(page, "#StaticText2");
  const ground = image.at(caption.x - 2, caption.y - 2);
  const shapes = await ids(page, "#Form1 .Shape");
  check(shapes.length > 0, `${scheme}: the window has shapes`);
  for (const id of shapes) {
    const paint = coloursIn(image, await boxOf(page, `#${id}`))[0].colour;
    const c = contrast(paint, ground);
    check(c >= kGraphic, `${scheme}: ${id} stands out at ${c.toFixed(2)} (${css(paint)} on ${css(ground)})`);
  }
  // The list's arrow: a shape narrowing downwards in a colour that stands out from its button.
  const arrow = await boxOf(page, "#ComboBox1-box .arrow");
  const face = coloursIn(image, inset(arrow, 1))[0].colour;
  const widths = [];
  for (let y = arrow.y; y < arrow.y + arrow.height; ++y) {
    let ink = 0;
    for (let x = arrow.x + 1; x < arrow.x + arrow.width - 1; ++x) if (contrast(image.at(x, y), face) >= kGraphic) ++ink;
    if (ink) widths.push(ink);
  }
  check(widths.length >= 2 && widths[0] > widths[widths.length - 1] + 2,
        `${scheme}: the list's arrow is a triangle (ink widths by row: ${widths.join(" ")})`);
  return ground;
}

// The failure box's icon stands out from the dialog's ground.
async function checkFailureIcon(page, scheme) {
  await page.click("#Edit1");
  await page.keyboard.type("abc");
  await clickHandled(page, "#Button1");
  await page.waitForFunction(() => document.getElementById("dialog").open);
  const image = await screen(page, `failure-${scheme}.png`);
  const dialog = await boxOf(page, "#dialog .message");
  const dialogGround = coloursIn(image, dialog)[0].colour;
  const icon = coloursIn(image, await boxOf(page, "#dialog .icon"));
  const best = Math.max(...icon.map(({ colour }) => contrast(colour, dialogGround)));
  check(best >= kGraphic, `${scheme}: the failure icon stands out at ${best.toFixed(2)} on ${css(dialogGround)}`);
  await page.keyboard.press("Escape");
}

async function workedExample(page) {
  await typeSteps(page, worked.steps, table.rows);
  // The caret and the focus ring out of the texts' way.
  await page.evaluate(() => document.activeElement.blur());
}

// Waits until the window's ground shows what the page now paints, for a change of scheme.
async function settled(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

const b = await browser();
try {
  let lightGround = null;
  for (const { name, media } of kSchemes) {
    const page = await b.context.newPage();
    await page.emulateMedia(media);
    await page.goto(server.url);
    await page.waitForSelector("html.running", { timeout: 30000 });
    await workedExample(page);
    equal(await page.evaluate(() => document.getElementById("Label1").textContent), "15", `${name}: the worked example`);
    await settled(page);
    const ground = await checkReadable(page, await screen(page, `window-${name}.png`), name);
    if (name === "light") {
      // An ordinary light system: the window as designed, white with the red frame and black rules.
      lightGround = ground;
      const image = await screen(page);
      equal(ground, [255, 255, 255], "light: the window's ground is the design's white");
      equal(coloursIn(image, await boxOf(page, "#Shape1"))[0].colour, [255, 0, 0], "light: the frame is red");
      equal(coloursIn(image, await boxOf(page, "#Shape5"))[0].colour, [0, 0, 0], "light: a rule is black");
    } else if (name === "dark") {
      check(luminance(ground) < 0.2, `dark: the window is dark (${css(ground)})`);
    }
    await checkFailureIcon(page, name);
    await page.close();
  }

  // Switched while the page is open: from light to dark, to forced colours and back.
  const page = await b.context.newPage();
  await page.emulateMedia(kSchemes[0].media);
  await page.goto(server.url);
  await page.waitForSelector("html.running", { timeout: 30000 });
  await workedExample(page);
  for (const { name, media } of [...kSchemes.slice(1), kSchemes[0]]) {
    await page.emulateMedia(media);
    await settled(page);
    const ground = await checkReadable(page, await screen(page, `switched-${name}.png`), `switched to ${name}`);
    if (name === "dark") check(luminance(ground) < 0.2, `switched to dark: the window is dark (${css(ground)})`);
    if (name === "light") equal(ground, lightGround, "switched back to light: the window's ground is as at the start");
  }
  await page.close();
} finally {
  await b.close();
  await server.close();
}
finish();
