// Tells the running vantrel program which window KWin activated, so the mouse's profile can
// follow the application. The program loads this script through KWin's scripting interface and
// takes the reports only from KWin's own bus connection.
//
// KWin 6 calls a window "window" (workspace.windowActivated, workspace.activeWindow); KWin 5
// calls it "client" (workspace.clientActivated, workspace.activeClient). The window's
// properties have the same names in both.

const SERVICE = "org.vantrel.Vantrel";
const PATH = "/org/vantrel/Vantrel1";
const INTERFACE = "org.vantrel.Vantrel1.Focus";
const METHOD = "ReportFocus";

// Older KWin 5 releases hand the class names over as byte arrays.
function text(value) {
    if (value === undefined || value === null) {
        return "";
    }
    if (value instanceof ArrayBuffer) {
        return String.fromCharCode.apply(null, new Uint8Array(value));
    }
    return String(value);
}

function report(window) {
    const pid = Number(window.pid) > 0 ? Number(window.pid) : 0;
    // Panels, docks and the desktop belong to the shell: focus there switches nothing.
    const shell = Boolean(window.desktopWindow || window.dock);
    callDBus(SERVICE, PATH, INTERFACE, METHOD, text(window.resourceClass),
             text(window.resourceName), text(window.caption), pid, shell);
}

// The active window's title changes are reported too, for rules on the title.
let watched = null;

function reportTitle() {
    if (watched) {
        report(watched);
    }
}

function follow(window) {
    if (watched && watched.captionChanged) {
        watched.captionChanged.disconnect(reportTitle);
    }
    watched = window || null;
    if (!watched) {
        return;
    }
    if (watched.captionChanged) {
        watched.captionChanged.connect(reportTitle);
    }
    report(watched);
}

if (workspace.windowActivated) {
    workspace.windowActivated.connect(follow);
    follow(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(follow);
    follow(workspace.activeClient);
}
