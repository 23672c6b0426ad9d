#include "webview/download_names.h"

namespace {

// Room left for " (9999)" and the engine's ".download" while the file is written, within the 255
// bytes a file name may have.
static_assert(MAX_DOWNLOAD_NAME_BYTES + 7 + 9 <= 255);

// Extensions longer than this are taken as part of the name ("notes.a-very-long-sentence").
constexpr int MAX_EXTENSION_LENGTH = 16;

bool refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("<>:\"|?*").contains(c) ||
           c.category() == QChar::Other_Format;
}

// Where the extension starts (its dot), or the length when there is none.
qsizetype extensionStart(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot > MAX_EXTENSION_LENGTH) return name.size();
    return dot;
}

// The longest start of the text that takes at most the bytes in UTF-8, never half a character.
QString cutToBytes(const QString& text, qsizetype bytes) {
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, width);
        if (kept.toUtf8().size() + character.toUtf8().size() > bytes) break;
        kept += character;
        i += width - 1;
    }
    return kept;
}

QString trimmed(QString name) {
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    return name;
}

} // namespace

QString safeDownloadName(const QString& suggested) {
    QString name = suggested;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    QString clean;
    for (QChar c : name)
        clean += refused(c) ? QLatin1Char('_') : c;
    clean = trimmed(clean);
    if (clean.toUtf8().size() > MAX_DOWNLOAD_NAME_BYTES) {
        const qsizetype dot = extensionStart(clean);
        const QString extension = clean.mid(dot);
        clean = trimmed(cutToBytes(clean.left(dot),
                                   MAX_DOWNLOAD_NAME_BYTES - extension.toUtf8().size())) +
                extension;
        clean = trimmed(clean);
    }
    return clean.isEmpty() ? FALLBACK_DOWNLOAD_NAME : clean;
}

QString freeDownloadName(const QString& name, const std::function<bool(const QString&)>& taken) {
    if (!taken(name)) return name;
    const qsizetype dot = extensionStart(name);
    for (int n = 1; n <= 9999; ++n) {
        const QString candidate = name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot);
        if (!taken(candidate)) return candidate;
    }
    return {};
}
