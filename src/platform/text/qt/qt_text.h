#pragma once

// Text crosses the gate as UTF-8 in std::string and lists as std::vector; inside platform/ and
// webview/ the toolkit works with its own types. These turn one into the other. Inside platform/
// and webview/ only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace platform {

inline QString qt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string utf8(const QString& text) {
    return text.toStdString();
}
inline QByteArray qtBytes(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
inline QStringList qt(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.push_back(qt(text));
    return list;
}
inline std::vector<std::string> utf8(const QStringList& texts) {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        list.push_back(utf8(text));
    return list;
}

} // namespace platform
