// Tells the running vantrel program which window has focus, so the mouse's profile can follow
// the application. The program takes the reports only from the Shell's own bus connection.
// GNOME Shell 45 and later; ../43 holds the same for 43 and 44.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const SERVICE = 'org.vantrel.Vantrel';
const PATH = '/org/vantrel/Vantrel1';
const INTERFACE = 'org.vantrel.Vantrel1.Focus';
const METHOD = 'ReportFocus';

function report(window) {
    // Panels, docks and the desktop belong to the shell: focus there switches nothing.
    const type = window.get_window_type();
    const shell = type === Meta.WindowType.DESKTOP || type === Meta.WindowType.DOCK;
    // The program may not be running: the call is not waited for and its failure is no error.
    Gio.DBus.session.call(SERVICE, PATH, INTERFACE, METHOD,
        new GLib.Variant('(sssub)', [
            window.get_wm_class() ?? '',
            window.get_wm_class_instance() ?? '',
            window.get_title() ?? '',
            Math.max(window.get_pid(), 0),
            shell,
        ]),
        null, Gio.DBusCallFlags.NO_AUTO_START, -1, null, (connection, result) => {
            try {
                connection.call_finish(result);
            } catch (e) {
            }
        });
}

export default class VantrelFocusExtension extends Extension {
    enable() {
        this._window = null;
        this._titleId = 0;
        this._focusId = global.display.connect('notify::focus-window', () => this._follow());
        // The program may start after the Shell: it learns the focus when it takes its name.
        this._serviceId = Gio.DBus.session.watch_name(SERVICE, Gio.BusNameWatcherFlags.NONE,
            () => this._follow(), null);
        this._follow();
    }

    disable() {
        global.display.disconnect(this._focusId);
        this._focusId = 0;
        Gio.DBus.session.unwatch_name(this._serviceId);
        this._serviceId = 0;
        this._unwatch();
    }

    // The focused window's title changes are reported too, for rules on the title.
    _follow() {
        this._unwatch();
        const window = global.display.focus_window;
        if (!window) {
            return;
        }
        this._window = window;
        this._titleId = window.connect('notify::title', () => report(window));
        report(window);
    }

    _unwatch() {
        if (this._window && this._titleId) {
            this._window.disconnect(this._titleId);
        }
        this._window = null;
        this._titleId = 0;
    }
}
