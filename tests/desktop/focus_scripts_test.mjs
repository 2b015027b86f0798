// The compositors' focus scripts run against stand-ins of KWin's and GNOME Shell's script
// objects: each version's way of telling the active window, title changes of the focused window
// only, the focus told again when the program takes its bus name, and nothing left connected or
// watched once the extension is disabled.
//   node tests/desktop/focus_scripts_test.mjs SOURCE_DIR

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';

const top = process.argv[2];
const read = relative => readFileSync(join(top, relative), 'utf8');

const FOCUS = ['org.vantrel.Vantrel', '/org/vantrel/Vantrel1', 'org.vantrel.Vantrel1.Focus',
    'ReportFocus'];

// A KWin signal: connect, disconnect, and the test fires it.
function kwinSignal() {
    const slots = new Set();
    return {
        connect: slot => slots.add(slot),
        disconnect: slot => slots.delete(slot),
        fire: (...args) => [...slots].forEach(slot => slot(...args)),
        get count() { return slots.size; },
    };
}

function kwinWindow(fields, withCaptionSignal = true) {
    const window = {pid: 0, desktopWindow: false, dock: false, ...fields};
    if (withCaptionSignal) {
        window.captionChanged = kwinSignal();
    }
    return window;
}

// Runs the KWin script once; returns what it sent.
function runKWin(workspace) {
    const calls = [];
    const run = new Function('workspace', 'callDBus', read(
        'packaging/kwin/vantrel-focus/contents/code/main.js'));
    run(workspace, (...args) => calls.push(args));
    return calls;
}

function kwinReport(window) {
    const text = value => (value instanceof ArrayBuffer
        ? String.fromCharCode(...new Uint8Array(value)) : value);
    return [...FOCUS, text(window.resourceClass), text(window.resourceName), window.caption,
        window.pid, Boolean(window.desktopWindow || window.dock)];
}

const cases = {
    'KWin 6: the active window at the start, each activation and its title changes'() {
        const editor = kwinWindow({resourceClass: 'Editor', resourceName: 'editor',
            caption: 'notes', pid: 41});
        const panel = kwinWindow({resourceClass: 'plasmashell', resourceName: 'plasmashell',
            caption: 'Panel', dock: true});
        const workspace = {windowActivated: kwinSignal(), activeWindow: editor};
        const calls = runKWin(workspace);
        assert.deepEqual(calls, [kwinReport(editor)]);
        workspace.windowActivated.fire(panel);
        assert.deepEqual(calls.at(-1), kwinReport(panel));
        assert.equal(calls.at(-1).at(-1), true, 'a dock is the shell');
        editor.caption = 'notes (changed)';
        editor.captionChanged.fire();
        assert.equal(calls.length, 2, 'a window without focus renames itself unheard');
        panel.caption = 'Panel 2';
        panel.captionChanged.fire();
        assert.deepEqual(calls.at(-1), kwinReport(panel));
        workspace.windowActivated.fire(null);
        assert.equal(calls.length, 3, 'no window, no report');
        assert.equal(panel.captionChanged.count, 0);
    },

    'KWin 5: clients, class names as bytes, no caption signal'() {
        const bytes = text => new Uint8Array([...text].map(c => c.charCodeAt(0))).buffer;
        const game = kwinWindow({resourceClass: bytes('Shooter'), resourceName: bytes('shooter'),
            caption: 'Level 1', pid: 7}, false);
        const desktop = kwinWindow({resourceClass: bytes('desktop'), resourceName: bytes('desk'),
            caption: undefined, desktopWindow: true}, false);
        const workspace = {clientActivated: kwinSignal(), activeClient: null};
        const calls = runKWin(workspace);
        assert.deepEqual(calls, [], 'nothing active at the start');
        workspace.clientActivated.fire(game);
        workspace.clientActivated.fire(desktop);
        assert.deepEqual(calls, [
            [...FOCUS, 'Shooter', 'shooter', 'Level 1', 7, false],
            [...FOCUS, 'desktop', 'desk', '', 0, true],
        ]);
    },
};

// GNOME Shell's objects, as far as the extension uses them.
class GObjectLike {
    constructor() {
        this.handlers = new Map();
        this.nextId = 1;
    }
    connect(name, handler) {
        this.handlers.set(this.nextId, {name, handler});
        return this.nextId++;
    }
    disconnect(id) {
        assert.ok(this.handlers.delete(id), `disconnect of an unknown handler ${id}`);
    }
    emit(name) {
        [...this.handlers.values()].filter(h => h.name === name).forEach(h => h.handler());
    }
}

const WindowType = {NORMAL: 0, DESKTOP: 1, DOCK: 2};

class MetaWindow extends GObjectLike {
    constructor(wmClass, instance, title, pid, type = WindowType.NORMAL) {
        super();
        Object.assign(this, {wmClass, instance, title, pid, type});
    }
    get_wm_class() { return this.wmClass; }
    get_wm_class_instance() { return this.instance; }
    get_title() { return this.title; }
    get_pid() { return this.pid; }
    get_window_type() { return this.type; }
}

function gnomeShell() {
    const calls = [];
    const watches = new Map();
    let nextWatch = 1;
    const display = new GObjectLike();
    display.focus_window = null;
    const session = {
        call: (...args) => calls.push(args),
        watch_name: (name, flags, appeared, vanished) => {
            watches.set(nextWatch, {name, flags, appeared, vanished});
            return nextWatch++;
        },
        unwatch_name: id => assert.ok(watches.delete(id), `unwatch of an unknown watch ${id}`),
    };
    const gi = {
        Gio: {
            DBus: {session},
            DBusCallFlags: {NO_AUTO_START: 1},
            BusNameWatcherFlags: {NONE: 0, AUTO_START: 1},
        },
        GLib: {Variant: class { constructor(type, values) { Object.assign(this, {type, values}); } }},
        Meta: {WindowType},
    };
    return {calls, watches, display, gi, global: {display}};
}

// The extension object of each form, made on the shell given.
const extensions = {
    '43-44': shell => {
        const init = new Function('imports', 'global',
            `${read('packaging/gnome-shell/43/vantrel-focus@vantrel.org/extension.js')}\nreturn init;`);
        return init({gi: shell.gi}, shell.global)();
    },
    '45 and later': shell => {
        const source = read('packaging/gnome-shell/45/vantrel-focus@vantrel.org/extension.js');
        const imports = [...source.matchAll(/^import .*$/gm)].map(m => m[0]);
        assert.deepEqual(imports, [
            "import Gio from 'gi://Gio';",
            "import GLib from 'gi://GLib';",
            "import Meta from 'gi://Meta';",
            "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';",
        ]);
        const body = source.replace(/^import .*$/gm, '')
            .replace('export default class', 'return class');
        const make = new Function('Gio', 'GLib', 'Meta', 'Extension', 'global', body);
        const Extension = class {};
        const Cls = make(shell.gi.Gio, shell.gi.GLib, shell.gi.Meta, Extension, shell.global);
        return new Cls();
    },
};

function shellReport(call) {
    assert.deepEqual(call.slice(0, 4), FOCUS);
    assert.equal(call[4].type, '(sssub)');
    return call[4].values;
}

for (const [form, make] of Object.entries(extensions)) {
    cases[`GNOME Shell ${form}: focus and title changes, nothing connected once disabled`] = () => {
        const shell = gnomeShell();
        const editor = new MetaWindow('Editor', 'editor', 'notes', 41);
        const dock = new MetaWindow(null, null, null, -1, WindowType.DOCK);
        shell.display.focus_window = editor;
        const extension = make(shell);
        extension.enable();
        assert.deepEqual(shell.calls.map(shellReport), [['Editor', 'editor', 'notes', 41, false]]);
        shell.display.focus_window = dock;
        shell.display.emit('notify::focus-window');
        assert.deepEqual(shellReport(shell.calls.at(-1)), ['', '', '', 0, true]);
        editor.title = 'renamed';
        editor.emit('notify::title');
        assert.equal(shell.calls.length, 2, 'a window without focus renames itself unheard');
        shell.display.focus_window = editor;
        shell.display.emit('notify::focus-window');
        editor.emit('notify::title');
        assert.deepEqual(shellReport(shell.calls.at(-1)), ['Editor', 'editor', 'renamed', 41, false]);
        assert.equal(shell.calls.length, 4);
        shell.display.focus_window = null;
        shell.display.emit('notify::focus-window');
        assert.equal(shell.calls.length, 4, 'no window, no report');
        extension.disable();
        for (const object of [shell.display, editor, dock]) {
            assert.equal(object.handlers.size, 0, 'a handler left connected');
        }
        // An unanswered call ends quietly.
        const answer = shell.calls[0].at(-1);
        answer({call_finish: () => { throw new Error('no such name'); }}, null);
    };
}

for (const [form, make] of Object.entries(extensions)) {
    cases[`GNOME Shell ${form}: the program starting later is told the focus`] = () => {
        const shell = gnomeShell();
        const editor = new MetaWindow('Editor', 'editor', 'notes', 41);
        const terminal = new MetaWindow('XTerm', 'xterm', '~', 7);
        shell.display.focus_window = editor;
        const extension = make(shell);
        extension.enable();
        const watches = [...shell.watches.values()];
        assert.equal(watches.length, 1, 'one watch on the program\'s name');
        assert.equal(watches[0].name, FOCUS[0]);
        assert.equal(watches[0].flags, shell.gi.Gio.BusNameWatcherFlags.NONE,
            'watching does not start the program');
        // Focus moves while the program is not there to hear it.
        shell.display.focus_window = terminal;
        shell.display.emit('notify::focus-window');
        const before = shell.calls.length;
        watches[0].appeared({}, FOCUS[0], ':1.42');
        assert.equal(shell.calls.length, before + 1);
        assert.deepEqual(shellReport(shell.calls.at(-1)), ['XTerm', 'xterm', '~', 7, false]);
        watches[0].vanished?.({}, FOCUS[0]);
        assert.equal(shell.calls.length, before + 1, 'a program gone is told nothing');
        terminal.title = '~/src';
        terminal.emit('notify::title');
        assert.deepEqual(shellReport(shell.calls.at(-1)), ['XTerm', 'xterm', '~/src', 7, false]);
        assert.equal(shell.calls.length, before + 2, 'one report per title change');
        extension.disable();
        assert.equal(shell.watches.size, 0, 'the name is still watched');
        for (const object of [shell.display, editor, terminal]) {
            assert.equal(object.handlers.size, 0, 'a handler left connected');
        }
    };
}

let failed = 0;
for (const [name, run] of Object.entries(cases)) {
    try {
        run();
        console.log(`ok: ${name}`);
    } catch (error) {
        failed++;
        console.log(`FAILED: ${name}\n${error.stack}`);
    }
}
process.exit(failed ? 1 : 0);
