// The page's side of the window: creates, reads and changes the elements at the request of the
// view compiled from web/WebView.cpp, and hands the page's events to it. It decides nothing about
// the window: positions, texts, completion, results and what is announced all come from there.
"use strict";

(() => {
  const byId = (id) => document.getElementById(id);
  const form = () => byId("Form1");
  const canvas = document.createElement("canvas").getContext("2d");
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const dialogCanvas = document.createElement("canvas").getContext("2d");  // in the dialog's font
  let font = null;  // the window's family and pixel size, given by setFont before anything is measured
  let rows = [];
  const results = new Map();  // each result's whole text, which its label may show cut
  let clipboardText = "";  // what copying in the open dialog puts on the clipboard
  let copying = false;     // while the dialog copies itself
  let focusBeforeDialog = null;
  let pointerFocus = false;

  // Texts go to the module on its heap, not on its stack (ccall's "string"), which holds a few
  // megabytes: less than a long text that an input method or a paste commits at once.
  const call = (name, ...args) => {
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
      canvas.font = `32px ${generic}`;
      const fallback = canvas.measureText(probe).width;
      canvas.font = `32px "${family}", ${generic}`;
      if (canvas.measureText(probe).width !== fallback) return true;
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

  function textField(name, text) {
    const input = document.createElement("input");
    input.type = "text";
    input.id = name;
    input.value = text;
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("autocorrect", "off");
    return input;
  }

  function comboBox(name, text) {
    const box = document.createElement("div");
    box.className = "combo";
    const input = textField(name, text);
    input.setAttribute("role", "combobox");
    input.setAttribute("aria-autocomplete", "inline");
    input.setAttribute("aria-expanded", "false");
    input.setAttribute("aria-controls", `${name}-list`);
    const arrow = document.createElement("button");
    arrow.type = "button";
    arrow.className = "arrow";
    arrow.tabIndex = -1;
    arrow.setAttribute("aria-hidden", "true");
    const list = document.createElement("ul");
    list.id = `${name}-list`;
    list.setAttribute("role", "listbox");
    list.hidden = true;
    box.append(input, arrow, list);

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
    return box;
  }

  window.RebarPage = {
    fontPresent(family) {
      return present(family);
    },

    // The height of "0" as the desktop toolkits measure it: the font's ascent and descent at that size.
    zeroHeight(family, pixels) {
      canvas.font = fontCss(family, pixels);
      const m = canvas.measureText("0");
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

    addControl(name, kind, r, text, tabOrder, layer, fill, outline, outlineWidth, singleBorder, handCursor, value) {
      let element;
      switch (kind) {
        case "Edit":
          element = textField(name, text);
          element.addEventListener("pointerdown", () => { pointerFocus = true; });
          element.addEventListener("focus", () => {
            if (call("rc_focus_selects_all", pointerFocus ? 1 : 0)) element.select();
            pointerFocus = false;
          });
          element.addEventListener("click", () => call("rc_click", name));
          break;
        case "Button":
          element = document.createElement("button");
          element.type = "button";
          element.id = name;
          element.textContent = text;
          element.addEventListener("click", () => call("rc_click", name));
          break;
        case "ComboBox":
          element = comboBox(name, text);
          break;
        case "Shape":
          element = document.createElement("div");
          element.id = name;
          element.style.background = fill;
          // The outline is drawn inside the box, so that a rule 1 pixel wide shows only its outline.
          if (outline) element.style.boxShadow = `inset 0 0 0 ${outlineWidth}px ${outline}`;
          break;
        default:
          // Results and the mass per metre are values: <output>, read by its captions, not a live
          // region of its own (the announcement says it once).
          element = document.createElement(value ? "output" : "span");
          element.id = name;
          element.textContent = text;
          if (element.tagName === "OUTPUT") element.setAttribute("aria-live", "off");
      }
      const outer = element;
      if (kind === "ComboBox") outer.id = `${name}-box`;
      outer.classList.add("control", kind);
      if (singleBorder) outer.classList.add("bordered");
      if (handCursor) outer.classList.add("hand");
      outer.style.zIndex = String(layer);
      place(outer, r);
      if (call("rc_right_to_left") && (kind === "Label" || kind === "StaticText")) outer.dir = "rtl";
      form().append(outer);
    },

    // The reading order (and with it the focus order and the one-column layout): `names` in order.
    arrange(names) {
      const window = form();
      for (const name of names) {
        const element = byId(name);
        window.append(element.closest(".combo") || element);
      }
    },

    // An input is named by what the presenter calls it (its caption, or more where the caption
    // alone would not say what the box holds), and described by its unit.
    nameInput(control, name, unit) {
      const element = byId(control);
      element.setAttribute("aria-label", name);
      if (unit) element.setAttribute("aria-describedby", unit);
    },

    // A value is read by its own text, then described by the captions around it.
    describeValue(control, description) {
      const hidden = document.createElement("span");
      hidden.id = `${control}-description`;
      hidden.hidden = true;
      hidden.textContent = description;
      form().append(hidden);
      byId(control).setAttribute("aria-describedby", hidden.id);
    },

    // The diameter list's rows, and the most its text may hold.
    setRows(texts, textLimit) {
      rows = texts;
      byId("ComboBox1").maxLength = textLimit;
      const list = byId("ComboBox1-list");
      list.replaceChildren(...texts.map((text, row) => {
        const option = document.createElement("li");
        option.setAttribute("role", "option");
        option.id = `ComboBox1-row-${row}`;
        option.dataset.row = String(row);
        option.setAttribute("aria-selected", "false");
        option.textContent = text;
        return option;
      }));
      list.setAttribute("aria-labelledby", byId("ComboBox1").getAttribute("aria-labelledby") || "");
    },

    focus(control) {
      const element = byId(control);
      element.focus();
      if (element.select) element.select();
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
      canvas.font = fontCss(font.family, font.pixels);
      const m = canvas.measureText(text);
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
      dialogCanvas.font = `${style.fontSize} ${style.fontFamily}`;
      const lineHeight = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.25;
      return { width: window.innerWidth, height: window.innerHeight, lineHeight, frame: 100 };
    },

    dialogTextWidth(text) {
      return dialogCanvas.measureText(text).width;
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
    if (!document.documentElement.classList.contains("ready")) return;
    try {
      const row = [...document.querySelectorAll("#ComboBox1-list [role=option]")]
        .findIndex((o) => o.getAttribute("aria-selected") === "true");
      sessionStorage.setItem(kKept, JSON.stringify({ texts: kKeptBoxes.map((n) => byId(n).value), row }));
    } catch {
      // No storage for this page (turned off, or full): the texts go with the tab, as on the desktop.
    }
  }

  function restoreTexts() {
    let kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(kKept));
    } catch {
      return;
    }
    if (!kept || !Array.isArray(kept.texts) || kept.texts.length !== kKeptBoxes.length ||
        !kept.texts.every((t) => typeof t === "string")) return;
    kKeptBoxes.slice(0, 3).forEach((name, i) => { byId(name).value = kept.texts[i]; });
    // The row through the presenter, so the mass per metre is there again too.
    const rows = document.querySelectorAll("#ComboBox1-list [role=option]").length;
    if (Number.isInteger(kept.row) && kept.row >= 0 && kept.row < rows) call("rc_diameter_pick", kept.row);
    byId("ComboBox1").value = kept.texts[3];
    const focused = document.activeElement;
    if (focused && focused.select) focused.select();
  }

  // Resolved once the window runs: the module and the font are in.
  let markStarted;
  const started = new Promise((resolve) => { markStarted = resolve; });

  function start() {
    call("rc_set_separator", decimalSeparator());
    window.addEventListener("languagechange", () => call("rc_set_separator", decimalSeparator()));
    setUpDialog();
    byId("Form1").replaceChildren();
    call("rc_start");
    restoreTexts();
    document.documentElement.classList.add("ready");
    markStarted();
    document.addEventListener("input", keepTexts, true);
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keepTexts(); });
    window.addEventListener("pagehide", keepTexts);
  }

  window.Module = {
    onRuntimeInitialized() {
      // The window is measured in its font, so the font must be there first: the one the page
      // ships (page.css), at the window's size.
      const family = getComputedStyle(document.documentElement).getPropertyValue("--web-font").trim();
      document.fonts.load(`${call("rc_font_pixels")}px "${family}"`).catch(() => {}).finally(start);
    },
  };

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

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").then(offerUpdate).catch(() => {}));
  }
})();
