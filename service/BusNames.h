#pragma once

// The names of the program's session-bus interface (packaging/dbus/org.vantrel.Vantrel1.xml),
// one set for the service and the clients that call it.

namespace vantrel::bus {

constexpr const char* kServiceName = "org.vantrel.Vantrel";
constexpr const char* kDevicePath = "/org/vantrel/Vantrel1";
constexpr const char* kProfilePath = "/org/vantrel/Vantrel1/Profile/%1";  // %1: 1..5
// The adaptors' Q_CLASSINFO repeats these three: moc takes only literals.
constexpr const char* kDeviceInterface = "org.vantrel.Vantrel1.Device";
constexpr const char* kProfileInterface = "org.vantrel.Vantrel1.Profile";
// On kDevicePath too; the compositors' scripts (packaging/kwin, packaging/gnome-shell) call
// kReportFocusMethod with kReportFocusSignature.
constexpr const char* kFocusInterface = "org.vantrel.Vantrel1.Focus";
constexpr const char* kReportFocusMethod = "ReportFocus";
constexpr const char* kReportFocusSignature = "sssub";
constexpr const char* kErrorPrefix = "org.vantrel.Vantrel1.Error.";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

}  // namespace vantrel::bus
