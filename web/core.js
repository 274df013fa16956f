"use strict";
// The converter's core (projkit.wasm) for the page, its worker and the node tests: loads the
// module and hands its functions texts and numbers. Every number and text the page shows comes
// from here; nothing is computed in JavaScript.
(function (root) {
  // The axes of the core's angle readings.
  const AXES = ["lat", "long"];

  // The module needs no JavaScript of its own: the memory-growth notice needs no answer, and an
  // exit would be a fault of the core, reported as such.
  function importsFor(module) {
    const imports = {};
    for (const wanted of WebAssembly.Module.imports(module)) {
      imports[wanted.module] = imports[wanted.module] || {};
      imports[wanted.module][wanted.name] =
        wanted.name === "emscripten_notify_memory_growth"
          ? () => {}
          : () => {
              throw new Error("projkit core called " + wanted.name);
            };
    }
    return imports;
  }

  class Core {
    constructor(exports) {
      this.e = exports;
      this.io = exports.pk_io();
      this.ioSize = exports.pk_io_size();
      this.encoder = new TextEncoder();
      this.decoder = new TextDecoder();
    }

    bytes() {
      return new Uint8Array(this.e.memory.buffer);
    }

    // Writes a text into the core's text buffer (UTF-8, cut at its size), from a place in it
    // (0 unless given); returns its length.
    put(text, at = 0) {
      const room = this.bytes().subarray(this.io + at, this.io + this.ioSize);
      return this.encoder.encodeInto(String(text), room).written;
    }

    take(length) {
      return this.decoder.decode(this.bytes().subarray(this.io, this.io + length));
    }

    value(index) {
      return new Float64Array(this.e.memory.buffer, this.e.pk_values(), 4)[index];
    }

    // The names of projkit-cli's --angles (list 0) and --angle-format (list 1) from the core, in
    // the order of its codes.
    formNames(list) {
      const names = [];
      for (let length; (length = this.e.pk_form_name(list, names.length)) > 0; ) {
        names.push(this.take(length));
      }
      return names;
    }

    spheroidNames() {
      const names = [];
      for (let i = 0; i < 8; ++i) names.push(this.take(this.e.pk_spheroid_name(i)));
      return names;
    }

    // The number of a number field's text, or null when it is not one.
    fieldNumber(text) {
      return this.e.pk_field_number(this.put(text)) ? this.value(0) : null;
    }

    formatNumber(value, precision) {
      return this.take(this.e.pk_format_number(value, precision));
    }

    zoneOk(text) {
      return this.e.pk_zone_ok(this.put(text)) === 1;
    }

    // The angle of a Lat or Long text (single precision), or null when it gives none.
    readAngle(angleFormat, text) {
      return this.e.pk_read_angle(angleFormat, this.put(text)) ? this.value(0) : null;
    }

    formatAngle(angleFormat, angle) {
      return this.take(this.e.pk_format_angle(angleFormat, angle));
    }

    // A zone as files write it ("18S", "18 S", "018S"): its canonical text ("18S"), or
    // { refusal }.
    readZone(text) {
      if (this.e.pk_read_zone(this.put(text)) !== 0) return { refusal: this.refusal() };
      return this.take(this.value(0));
    }

    // An angle in any form people write it, read whole, on an axis ("lat", "long"): the angle
    // (single precision when single is true, as the window's engine reads it), or { refusal }.
    // With dms true, the window's deg,min,sec form ("34,12,33.55") is read too.
    readAnyAngle(axis, text, single = false, dms = false) {
      const code = this.e.pk_read_any_angle(AXES.indexOf(axis), single ? 1 : 0, dms ? 1 : 0, this.put(text));
      return code === 0 ? this.value(0) : { refusal: this.refusal() };
    }

    // A latitude and longitude in one text: [latitudeText, longitudeText], or { refusal }.
    splitPair(text) {
      if (this.e.pk_split_pair(this.put(text)) !== 0) return { refusal: this.refusal() };
      const latitudeLength = this.value(0);
      const both = this.take(latitudeLength + this.value(1));
      const bytes = this.encoder.encode(both);
      return [
        this.decoder.decode(bytes.subarray(0, latitudeLength)),
        this.decoder.decode(bytes.subarray(latitudeLength)),
      ];
    }

    // UTM X ("grid-x") or UTM Y ("grid-y"), wholly a finite number: the metres, or { refusal }.
    readMetres(axis, text) {
      const code = this.e.pk_read_metres(axis === "grid-x" ? 0 : 1, this.put(text));
      return code === 0 ? this.value(0) : { refusal: this.refusal() };
    }

    // false for a text that is not a zone
    setup(spheroid, zoneText) {
      return this.e.pk_setup(spheroid, this.put(zoneText)) === 1;
    }

    // [easting, northing], or { refusal } when the point is refused (see refusal()).
    toGrid(latitude, longitude) {
      if (this.e.pk_to_grid(latitude, longitude) !== 0) return { refusal: this.refusal() };
      return [this.value(0), this.value(1)];
    }

    // [latitude, longitude], or { refusal } when the grid values are refused.
    toAngles(easting, northing) {
      if (this.e.pk_to_angles(easting, northing) !== 0) return { refusal: this.refusal() };
      return [this.value(0), this.value(1)];
    }

    // The exact engine in the zone of the last setup (double precision): [easting, northing,
    // convergence, scale], or { refusal }.
    exactToGrid(latitude, longitude) {
      if (this.e.pk_exact_to_grid(latitude, longitude) !== 0) return { refusal: this.refusal() };
      return [this.value(0), this.value(1), this.value(2), this.value(3)];
    }

    // [latitude, longitude], or { refusal }.
    exactToAngles(easting, northing) {
      if (this.e.pk_exact_to_angles(easting, northing) !== 0) return { refusal: this.refusal() };
      return [this.value(0), this.value(1)];
    }

    // An exact engine's angle: deg,min,sec when dms, the last part with `decimals` digits after
    // the point, carried.
    formatExactAngle(dms, angle, decimals) {
      return this.take(this.e.pk_format_exact_angle(dms ? 1 : 0, angle, decimals));
    }

    // The last refusal: its words, the field it names ("zone", "lat", "long", "grid-x",
    // "grid-y") and, for a number's range, its bounds.
    refusal() {
      const words = this.take(this.e.pk_refusal_words());
      const field = ["", "zone", "lat", "long", "grid-x", "grid-y"][this.e.pk_refusal_field()];
      const range = this.e.pk_refusal_range() === 1 ? [this.value(0), this.value(1)] : null;
      return { words, field, range };
    }

    findZone(latitude, longitude) {
      return this.take(this.e.pk_find_zone(latitude, longitude));
    }

    // The zone of a place (double precision), or { refusal } outside the zones' ranges.
    findZoneOf(latitude, longitude) {
      const length = this.e.pk_find_zone_of(latitude, longitude);
      return length > 0 ? this.take(length) : { refusal: this.refusal() };
    }

    // ---- a CSV file, as projkit-cli --csv converts it ----
    // options: direction (0 forward, 1 inverse, 2 each point's zone), dms, spheroid, zone (""
    // for each point's own), precision (-1 for the window's texts, else digits after the point,
    // as projkit-cli -p), delimiter (one character, "," unless given), columns (the point's
    // column names as projkit-cli --columns takes them, "" or none: found by name), angles (how
    // angles are read, as projkit-cli --angles: "decimal", "dms", "any"; none: as dms says),
    // angleFormat (how they are written, as projkit-cli --angle-format; none: as dms says),
    // decimalComma (numbers such as 40,446, projkit-cli --decimal-comma), hemisphere (0 from the
    // zone's band, 1 north, 2 south, 3 a hemisphere column: projkit-cli --hemisphere) and
    // zoneLetters (0 bands, 1 N and S as hemispheres: projkit-cli --zone-letters); engine
    // ("legacy" for the window's numbers, projkit-cli --legacy; else the exact engine) and
    // convergence (the exact engine's meridian convergence and point scale, --convergence).
    csvStart(options) {
      if (this.e.pk_csv_engine) {
        this.e.pk_csv_engine(options.engine === "legacy" ? 0 : 1, options.convergence ? 1 : 0);
      }
      if (this.e.pk_csv_forms) {
        this.e.pk_csv_forms(options.decimalComma ? 1 : 0, options.hemisphere ?? 0,
          options.zoneLetters ?? 0);
      }
      // The form names pass through pk_io too: read them before the zone and columns go there.
      const angles = this.formNames(0).indexOf(options.angles ?? "");
      const angleFormat = this.formNames(1).indexOf(options.angleFormat ?? "");
      const zone = this.put(options.zone);
      const columns = this.put(options.columns ?? "", zone);
      const precision = options.precision ?? -1;
      const delimiter = (options.delimiter ?? ",").charCodeAt(0);
      const ok = this.e.pk_csv_start(
        options.direction,
        options.dms ? 1 : 0,
        options.spheroid,
        zone,
        precision,
        delimiter,
        columns,
        angles,
        angleFormat,
      );
      return { ok: ok === 1 };
    }

    // Converts the next piece of the file; the answers so far are appended to parts (as
    // Uint8Arrays), or handed to parts when it is a function (as a view into the core's memory,
    // valid only during the call: the page's worker makes a Blob of it at once, which saves a
    // copy). False once the run has stopped.
    csvFeed(bytes, parts) {
      const at = this.e.pk_csv_input(bytes.length);
      this.bytes().set(bytes, at);
      const going = this.e.pk_csv_feed(bytes.length) === 1;
      this.takeCsvOutput(parts);
      return going;
    }

    // Ends the run: the last answers into parts; the counts, and the reason of a usage error.
    csvFinish(parts) {
      const usageLength = this.e.pk_csv_finish();
      const usageError = this.take(usageLength);
      this.takeCsvOutput(parts);
      return { rows: this.e.pk_csv_rows(), failedRows: this.e.pk_csv_failed_rows(), usageError };
    }

    // The delimiter a file's header line is separated by: the chosen one when the header holds
    // it, else the one it does hold (";" from a spreadsheet with decimal commas, tab).
    headerDelimiter(headerLine, delimiter) {
      return String.fromCharCode(this.e.pk_csv_header_delimiter(this.put(headerLine), delimiter.charCodeAt(0)));
    }

    takeCsvOutput(parts) {
      const size = this.e.pk_csv_output_size();
      if (size > 0) {
        const at = this.e.pk_csv_output();
        if (typeof parts === "function") parts(this.bytes().subarray(at, at + size));
        else parts.push(this.bytes().slice(at, at + size));
        this.e.pk_csv_output_clear();
      }
    }
  }

  // source: the module's bytes, or a compiled WebAssembly.Module.
  async function loadCore(source) {
    const module = source instanceof WebAssembly.Module ? source : await WebAssembly.compile(source);
    const instance = await WebAssembly.instantiate(module, importsFor(module));
    if (instance.exports._initialize) instance.exports._initialize();
    return new Core(instance.exports);
  }

  root.ProjkitCore = { loadCore, Core };
  if (typeof module !== "undefined" && module.exports) module.exports = root.ProjkitCore;
})(typeof self !== "undefined" ? self : globalThis);
