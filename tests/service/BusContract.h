#pragma once

// The bus contract as an introspection tells it, for comparing the live objects with the file in
// the tree.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>

namespace vantrel::test {

// What an introspection says of an interface: each member with its arguments' names, types and
// directions, and each property with its type and access.
using Members = std::map<QString, QStringList>;

inline Members ReadInterface(const QString& xml, const QString& interface) {
    Members members;
    QXmlStreamReader reader(xml);
    bool inside = false;
    QString member;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString tag = reader.name().toString();
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.isEndElement() && tag == "interface") {
            inside = false;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        if (tag == "interface") {
            inside = a.value("name") == interface;
        } else if (inside && (tag == "method" || tag == "signal")) {
            member = tag + " " + a.value("name").toString();
            members[member];
        } else if (inside && tag == "property") {
            members["property " + a.value("name").toString()] = {a.value("type").toString(),
                                                                 a.value("access").toString()};
        } else if (inside && tag == "arg") {
            const QString direction = a.hasAttribute("direction")
                                          ? a.value("direction").toString()
                                          : (member.startsWith("signal") ? "out" : "in");
            members[member].append(a.value("name").toString() + ":" + a.value("type").toString() +
                                   ":" + direction);
        }
    }
    // A document that does not parse says so rather than comparing as fewer members.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return members;
}

}  // namespace vantrel::test
