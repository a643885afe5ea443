// The page's side of the window: reads and changes the elements at the request of the view compiled
// from web/WebView.cpp, and hands the page's events to it. It decides nothing about the window:
// the elements come in the page's HTML, written by the build from the same description, and
// positions, texts, completion, results and what is announced all come from the view.
"use strict";

(() => {
  // The module is asked for first, before anything else here runs; its script is added below, once
  // `Module` is there for it. Both come only from this script, so that on a slow line they do not
  // share it with the files the window needs first.
  const moduleFile = fetch("rebarcalc.wasm", { credentials: "same-origin" });
  const byId = (id) => document.getElementById(id);
  const form = () => byId("Form1");
  // Made when first measured with, once the module runs: nothing the window needs before that.
  let canvas2d = null, dialogCanvas2d = null;
  const canvas = () => (canvas2d ??= document.createElement("canvas").getContext("2d"));
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // In the dialog's font.
  const dialogCanvas = () => (dialogCanvas2d ??= document.createElement("canvas").getContext("2d"));
  let font = null;  // the window's family and pixel size, given by setFont before anything is measured
  const results = new Map();  // each result's whole text, which its label may show cut
  let clipboardText = "";  // what copying in the open dialog puts on the clipboard
  let copying = false;     // while the dialog copies itself
  let focusBeforeDialog = null;
  let pointerFocus = false;
  // Until the module runs, the boxes are plain text boxes; a press of a button waits for it.
  let running = false;
  let pressed = null;

  // Texts go to the module on its heap, not on its stack (ccall's "string"), which holds a few
  // megabytes: less than a long text that an input method or a paste commits at once.
  const call = (name, ...args) => {
    if (!running) return 0;
    const held = args.filter((a) => typeof a === "string").map((a) => {
      const bytes = encoder.encode(a), p = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, p);
      Module.HEAPU8[p + bytes.length] = 0;
      return p;
    });
    let next = 0;
    try {
      return Module.ccall(name, "number", args.map(() => "number"), args.map((a) => typeof a === "string" ? held[next++] : a));
    } finally {
      held.forEach((p) => Module._free(p));
    }
  };

  // Whether the family draws text, told apart from the generic fallbacks it would otherwise get.
  function present(family) {
    const probe = "0Иlmw@";
    for (const generic of ["monospace", "serif"]) {
      canvas().font = `32px ${generic}`;
      const fallback = canvas().measureText(probe).width;
      canvas().font = `32px "${family}", ${generic}`;
      if (canvas().measureText(probe).width !== fallback) return true;
    }
    return false;
  }

  const fontCss = (family, pixels) => `${pixels}px ${family ? `"${family}", ` : ""}sans-serif`;

  function decimalSeparator() {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
      return part ? part.value : ".";
    } catch (e) {
      return ".";
    }
  }

  function readingRightToLeft() {
    try {
      const locale = new Intl.Locale(navigator.language);
      const info = locale.textInfo || (locale.getTextInfo && locale.getTextInfo());
      return !!info && info.direction === "rtl";
    } catch (e) {
      return false;
    }
  }

  function place(element, r) {
    element.style.left = `${r[0]}px`;
    element.style.top = `${r[1]}px`;
    element.style.width = `${r[2]}px`;
    element.style.height = `${r[3]}px`;
  }

  // The system colours the page can read, in the order the view takes them, resolved on a probe
  // that the forced-colours mode leaves alone (it would read the mode's text colour for every one).
  const kSystemColours = ["Canvas", "CanvasText", "ButtonFace", "ButtonText", "Field", "FieldText", "Highlight",
                          "HighlightText", "GrayText"];
  const forcedColours = matchMedia("(forced-colors: active)");
  const darkScheme = matchMedia("(prefers-color-scheme: dark)");

  function systemColours() {
    const probe = document.createElement("span");
    probe.style.setProperty("forced-color-adjust", "none");
    probe.hidden = true;
    form().append(probe);
    const colours = kSystemColours.map((name) => {
      probe.style.setProperty("color", name);
      const parts = getComputedStyle(probe).color.match(/[\d.]+/g) || ["0", "0", "0"];
      return parts.slice(0, 3).map((p) => Math.round(Number(p)));
    });
    probe.remove();
    return { colours, forced: forcedColours.matches };
  }

  function attachCombo(box) {
    const input = box.querySelector("input");
    const arrow = box.querySelector(".arrow");
    const list = box.querySelector("[role=listbox]");
    input.addEventListener("keydown", (e) => {
      if (e.isComposing) return;
      const text = [...e.key].length === 1 ? e.key : "";
      if (call("rc_diameter_key", e.key, text, +e.ctrlKey, +e.altKey, +e.shiftKey, +e.metaKey)) e.preventDefault();
    });
    // Typed text arrives here from every keyboard, the phones' on-screen ones included.
    input.addEventListener("beforeinput", (e) => {
      if (e.isComposing) return;
      let taken = 0;
      if (e.inputType === "insertText" && e.data) taken = call("rc_diameter_typed", e.data);
      else if (e.inputType === "deleteContentBackward") taken = call("rc_diameter_key", "Backspace", "", 0, 0, 0, 0);
      if (taken) e.preventDefault();
    });
    input.addEventListener("input", () => call("rc_diameter_edited"));
    input.addEventListener("blur", () => call("rc_diameter_close"));
    // The list and its arrow never take the focus from the text.
    for (const part of [arrow, list]) part.addEventListener("mousedown", (e) => e.preventDefault());
    arrow.addEventListener("click", () => {
      input.focus();
      call("rc_diameter_toggle");
    });
    list.addEventListener("click", (e) => {
      const option = e.target.closest("[role=option]");
      if (option) call("rc_diameter_pick", Number(option.dataset.row));
    });
  }

  function attachEdit(element) {
    element.addEventListener("pointerdown", () => { pointerFocus = true; });
    element.addEventListener("focus", () => {
      if (call("rc_focus_selects_all", pointerFocus ? 1 : 0)) element.select();
      pointerFocus = false;
    });
    element.addEventListener("click", () => call("rc_click", element.id));
  }

  function attachButton(element) {
    element.addEventListener("click", () => {
      if (running) call("rc_click", element.id);
      else pressed = element.id;
    });
  }

  // The page's HTML holds the window's controls; their events go to the module once it runs.
  function attach() {
    for (const element of form().querySelectorAll(".control.Edit")) attachEdit(element);
    for (const element of form().querySelectorAll(".control.Button")) attachButton(element);
    for (const element of form().querySelectorAll(".control.ComboBox")) attachCombo(element);
  }

  window.RebarPage = {
    fontPresent(family) {
      return present(family);
    },

    // The height of "0" as the desktop toolkits measure it: the font's ascent and descent at that size.
    zeroHeight(family, pixels) {
      canvas().font = fontCss(family, pixels);
      const m = canvas().measureText("0");
      return Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent);
    },

    setFont(family, pixels, textHeight, width, height) {
      font = { family, pixels };
      const window = form();
      window.style.setProperty("--window-font", fontCss(family, pixels));
      window.style.setProperty("--text-height", `${textHeight}px`);
      window.style.width = `${width}px`;
      window.style.height = `${height}px`;
      document.documentElement.style.setProperty("--font-family", family ? `"${family}", sans-serif` : "sans-serif");
    },

    systemColours,

    // The window's colours by their roles, red, green and blue each, in the view's order.
    setColours(channels) {
      ["--ground", "--text", "--input-ground", "--input-text", "--rule", "--frame"].forEach((name, i) => {
        form().style.setProperty(name, `rgb(${channels.slice(3 * i, 3 * i + 3).join(",")})`);
      });
    },

    // A control where the layout puts it in the font the page found: where the HTML has it,
    // unless the browser draws the window in another face.
    placeControl(name, kind, r, layer) {
      const element = byId(kind === "ComboBox" ? `${name}-box` : name);
      element.style.zIndex = String(layer);
      place(element, r);
      // A shape is one border over its whole box (see the page's style).
      if (kind === "Shape") element.style.borderTopWidth = `${r[3]}px`;
      if (call("rc_right_to_left") && (kind === "Label" || kind === "StaticText")) element.dir = "rtl";
    },

    text(control) {
      const element = byId(control);
      return "value" in element && element.tagName === "INPUT" ? element.value : element.textContent;
    },

    setText(control, text) {
      const element = byId(control);
      if (element.classList.contains("Label")) results.set(control, text);
      if (element.tagName === "INPUT") element.value = text;
      else element.textContent = text;
    },

    // The room a text needs in the window's font, ink included.
    textWidth(text) {
      canvas().font = fontCss(font.family, font.pixels);
      const m = canvas().measureText(text);
      return Math.ceil(Math.max(m.width, m.actualBoundingBoxLeft + m.actualBoundingBoxRight));
    },

    rightToLeft: readingRightToLeft,

    // `shown` is the result as painted, cut where it does not fit; a screen reader still reads it whole.
    placeResult(label, r, shown) {
      const element = byId(label);
      place(element, r);
      element.textContent = shown;
      const whole = results.get(label);
      if (whole !== undefined && whole !== shown) element.setAttribute("aria-label", whole);
      else element.removeAttribute("aria-label");
    },

    // A text the module hands over with its length in bytes: it may hold a NUL.
    utf8(pointer, length) {
      return decoder.decode(Module.HEAPU8.subarray(pointer, pointer + length));
    },

    announce(text) {
      // Emptied first, so that the same words said twice are announced twice.
      const region = byId("announcer");
      region.textContent = "";
      setTimeout(() => { region.textContent = text; }, 50);
    },

    // What the dialog's text has of the screen: the window, the height of a line of the dialog's
    // text, and what its margins, padding and icon take beside the text. Asked before its text is
    // measured (dialogTextWidth), in the font it takes from here.
    dialogScreen() {
      const style = getComputedStyle(byId("dialog").querySelector(".message"));
      dialogCanvas().font = `${style.fontSize} ${style.fontFamily}`;
      const lineHeight = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.25;
      return { width: window.innerWidth, height: window.innerHeight, lineHeight, frame: 100 };
    },

    dialogTextWidth(text) {
      return dialogCanvas().measureText(text).width;
    },

    showDialog(failure, title, text, button, clipboard) {
      const dialog = byId("dialog");
      if (dialog.open) dialog.close();
      dialog.querySelector(".title").textContent = title;
      dialog.querySelector(".message").textContent = text;
      dialog.querySelector("button").textContent = button;
      dialog.classList.toggle("failure", failure);
      dialog.setAttribute("role", failure ? "alertdialog" : "dialog");
      clipboardText = clipboard;
      focusBeforeDialog = document.activeElement;
      dialog.showModal();
      dialog.querySelector("button").focus();
    },

    diameterState() {
      const input = byId("ComboBox1");
      return { start: input.selectionStart, end: input.selectionEnd, backward: input.selectionDirection === "backward" };
    },

    diameterApply(text, start, end, backward, row) {
      const input = byId("ComboBox1");
      if (input.value !== text) input.value = text;
      input.setSelectionRange(start, end, backward ? "backward" : "forward");
      for (const option of byId("ComboBox1-list").children)
        option.setAttribute("aria-selected", String(Number(option.dataset.row) === row));
    },

    diameterList(open, row) {
      const input = byId("ComboBox1");
      const list = byId("ComboBox1-list");
      list.hidden = !open;
      input.setAttribute("aria-expanded", String(open));
      const option = row >= 0 ? byId(`ComboBox1-row-${row}`) : null;
      if (open && option) {
        input.setAttribute("aria-activedescendant", option.id);
        option.scrollIntoView({ block: "nearest" });
      } else {
        input.removeAttribute("aria-activedescendant");
      }
      byId("ComboBox1-box").classList.toggle("open", open);
    },
  };

  function closeDialog() {
    const dialog = byId("dialog");
    if (dialog.open) dialog.close();
  }

  function setUpDialog() {
    const dialog = byId("dialog");
    dialog.querySelector("button").addEventListener("click", closeDialog);
    dialog.addEventListener("close", () => {
      if (focusBeforeDialog && focusBeforeDialog.isConnected) focusBeforeDialog.focus();
      focusBeforeDialog = null;
    });
    // The keys that copy the dialog, as the desktop's dialogs copy: its whole text, with its caption
    // and button, whatever is selected. Any other copy is the browser's own. Cancelling beforecopy
    // lets the browser copy with nothing selected.
    dialog.addEventListener("keydown", (e) => {
      if (!call("rc_dialog_key", dialog.classList.contains("failure") ? 1 : 0, e.key, e.code, +e.ctrlKey, +e.shiftKey, +e.altKey)) return;
      e.preventDefault();
      copying = true;
      try {
        document.execCommand("copy");
      } finally {
        copying = false;
      }
    });
    document.addEventListener("beforecopy", (e) => { if (copying) e.preventDefault(); });
    document.addEventListener("copy", (e) => {
      if (!copying) return;
      e.clipboardData.setData("text/plain", clipboardText);
      e.preventDefault();
    });
  }

  // What the user typed outlives the tab being loaded again (a phone drops background tabs and
  // loads them when the user comes back), and nothing else does: the store is the tab's own, and
  // results are not kept, as only «Посчитать» computes them.
  const kKept = "rebarcalc.texts";
  const kKeptBoxes = ["Edit1", "Edit2", "Edit3", "ComboBox1"];

  function keepTexts() {
    if (!running) return;
    try {
      const row = [...document.querySelectorAll("#ComboBox1-list [role=option]")]
        .findIndex((o) => o.getAttribute("aria-selected") === "true");
      sessionStorage.setItem(kKept, JSON.stringify({ texts: kKeptBoxes.map((n) => byId(n).value), row }));
    } catch {
      // No storage for this page (turned off, or full): the texts go with the tab, as on the desktop.
    }
  }

  function keptTexts() {
    let kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(kKept));
    } catch {
      return null;
    }
    if (!kept || !Array.isArray(kept.texts) || kept.texts.length !== kKeptBoxes.length ||
        !kept.texts.every((t) => typeof t === "string")) return null;
    return kept;
  }

  // The texts come back with the page, before the module: what is typed next goes on from them.
  const kept = keptTexts();
  function restoreTexts() {
    if (!kept) return;
    kKeptBoxes.forEach((name, i) => { byId(name).value = kept.texts[i]; });
  }

  // The diameter box held a text before the module ran (kept, or typed): the presenter learns of it
  // as of any other, so the mass per metre and the calculation go by it.
  function diameterToModule() {
    const input = byId("ComboBox1");
    const text = input.value;
    if (text === input.defaultValue) return;
    const rows = document.querySelectorAll("#ComboBox1-list [role=option]").length;
    if (kept && kept.texts[3] === text) {
      // The row through the presenter, so the mass per metre is there again too.
      if (Number.isInteger(kept.row) && kept.row >= 0 && kept.row < rows) call("rc_diameter_pick", kept.row);
      input.value = text;
      return;
    }
    // Typed again in one go through the completion rules, as the box would have taken it.
    const focused = document.activeElement === input;
    input.value = "";
    if (!call("rc_diameter_typed", text)) {
      input.value = text;
      call("rc_diameter_edited");
    }
    if (focused) input.setSelectionRange(input.value.length, input.value.length);
  }

  // The separator of the browser's language, read once the window is painted: the first reading
  // costs the browser tens of milliseconds on a phone.
  let separator = null;
  const readSeparator = () => separator ?? (separator = decimalSeparator());

  // Resolved once the window runs: the module and the font are in.
  let markStarted;
  const started = new Promise((resolve) => { markStarted = resolve; });

  function start() {
    running = true;
    call("rc_set_separator", readSeparator());
    window.addEventListener("languagechange", () => call("rc_set_separator", (separator = decimalSeparator())));
    call("rc_start");
    // A scheme switched while the page is open: the window takes the new colours at once.
    for (const query of [forcedColours, darkScheme]) query.addEventListener("change", () => call("rc_colours_changed"));
    diameterToModule();
    // «Посчитать» can answer from here on; a press that came before is answered now.
    document.documentElement.classList.add("running");
    markStarted();
    if (pressed) call("rc_click", pressed);
    pressed = null;
    // Kept as the tab is hidden or left, the last moments a browser gives a page before it may drop
    // it: not on every keystroke, which would copy a long paste into the store each time.
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keepTexts(); });
    window.addEventListener("pagehide", keepTexts);
  }

  window.Module = {
    // The module from the request made at the start, compiled as it arrives where the host names
    // it as WebAssembly, and from its bytes where it does not.
    instantiateWasm(imports, instantiated) {
      moduleFile
        .then((response) => {
          if (!response.ok) throw new Error(`rebarcalc.wasm: ${response.status}`);
          return WebAssembly.instantiateStreaming(response.clone(), imports)
            .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)));
        })
        .then((result) => instantiated(result.instance, result.module))
        .catch((e) => console.error(String(e)));
      return {};
    },
    onRuntimeInitialized() {
      // The window is measured in its font, so the font must be there first: the one the page
      // ships (page.css), at the window's size.
      const family = getComputedStyle(document.documentElement).getPropertyValue("--web-font").trim();
      document.fonts.load(`${call("rc_font_pixels")}px "${family}"`).catch(() => {}).finally(start);
    },
  };

  const moduleScript = document.createElement("script");
  moduleScript.src = "rebarcalc.js";
  document.head.append(moduleScript);

  // A new build, once its worker holds all of it, takes over from the one this page runs on only
  // when the page has loaded every file it uses, so nothing this page asks for later can come from
  // the other build; the page goes on as it is, and says in one line that a reload brings the new
  // build. Nothing reloads by itself: a calculation on screen stays.
  function offerUpdate(registration) {
    const takeOver = (worker) => started.then(() => {
      worker.postMessage("take-over");
      if (byId("update")) return;
      const notice = document.createElement("p");
      notice.id = "update";
      notice.setAttribute("role", "status");
      const reload = document.createElement("button");
      reload.type = "button";
      reload.textContent = "Обновить";
      reload.addEventListener("click", () => location.reload());
      notice.append("Загружена новая версия программы. ", reload);
      document.body.append(notice);
    });
    const whenInstalled = (worker) => {
      const installed = () => {
        // With no build in use yet, the first one simply starts: there is nothing to update.
        if (worker.state === "installed" && navigator.serviceWorker.controller) takeOver(worker);
      };
      worker.addEventListener("statechange", installed);
      installed();
    };
    if (registration.waiting) whenInstalled(registration.waiting);
    if (registration.installing) whenInstalled(registration.installing);
    registration.addEventListener("updatefound", () => whenInstalled(registration.installing));
  }

  // The window is in the page already: it takes typing from here on.
  setUpDialog();
  attach();
  restoreTexts();
  const first = form().querySelector("[autofocus]");
  if (first) {
    first.focus();
    first.select();
  }
  document.documentElement.classList.add("ready");
  requestAnimationFrame(() => setTimeout(readSeparator, 0));

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").then(offerUpdate).catch(() => {}));
  }
})();
