#pragma once

// Texts in test failures as readable text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

// The program's texts are UTF-8 in std::string; the toolkit's, which tests look at too, QString.
inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
inline QStringList qs(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts)
        list << qs(text);
    return list;
}

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}
