#pragma once

// For the tests that still look through Qt (qt build only): the support's and the program's
// UTF-8 std::string to and from Qt's text types, Qt's types readable in failures, and the Qt
// headers the support's own headers used to bring.

#include "support/working_folder.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
inline QStringList qs(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << qs(text);
    return list;
}
inline QByteArray qb(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}
inline std::string sb(const QByteArray& bytes) {
    return bytes.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

// The support's bytes beside Qt's, as those tests compare them.
inline bool operator==(const std::string& text, const QByteArray& bytes) {
    return qb(text) == bytes;
}

// A file's content as those tests read it, by a path in Qt's text.
inline QByteArray contentOf(const QString& path) {
    return qb(contentOf(path.toStdString()));
}
inline QByteArray contentOf(const char* path) {
    return qb(contentOf(std::string(path)));
}
