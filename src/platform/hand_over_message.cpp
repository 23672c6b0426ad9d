/*
 * Builds and parses the message a later start sends to the running copy: a header line, one UTF-8
 * address per line, then an empty line. handOverMessage gives an empty array rather than drop
 * addresses, and readHandOverMessage may be called on a buffer that is still filling, returning
 * the addresses read so far until the closing empty line makes it Complete.
 */
#include "platform/hand_over_message.h"

#include <QStringDecoder>

namespace platform {
namespace {

const QByteArray HEADER = "orvelia-open 1\n";

bool allowedAddress(const QByteArray& line) {
    return !line.isEmpty() && !line.contains('\r') && !line.contains('\0');
}

} // namespace

QByteArray handOverMessage(const QStringList& addresses) {
    if (addresses.isEmpty() || addresses.size() > HAND_OVER_MAX_ADDRESSES) return {};
    QByteArray message = HEADER;
    for (const QString& address : addresses) {
        const QByteArray line = address.toUtf8();
        // A newline inside an address would split it or end the message early.
        if (!allowedAddress(line) || line.contains('\n')) return {};
        message += line + '\n';
    }
    message += '\n';
    return message.size() <= HAND_OVER_MAX_BYTES ? message : QByteArray();
}

HandOverReading readHandOverMessage(const QByteArray& received) {
    const HandOverReading invalid{HandOverRead::Invalid, {}};
    if (received.size() > HAND_OVER_MAX_BYTES) return invalid;
    // Only the bytes received so far are compared: five bytes "orvel" pass, so a message still
    // arriving is not refused.
    const qsizetype headerPart = std::min(received.size(), HEADER.size());
    if (received.left(headerPart) != HEADER.left(headerPart)) return invalid;

    HandOverReading reading;
    qsizetype at = HEADER.size();
    while (at < received.size()) {
        const qsizetype end = received.indexOf('\n', at);
        if (end < 0) return reading; // the line is still arriving
        const QByteArray line = received.mid(at, end - at);
        at = end + 1;
        if (line.isEmpty()) {
            // The end: nothing may follow, and a message hands at least one address over.
            if (at != received.size() || reading.addresses.isEmpty()) return invalid;
            reading.state = HandOverRead::Complete;
            return reading;
        }
        // Checked before the line is added, so one address beyond the limit makes the message
        // invalid rather than cut short.
        if (!allowedAddress(line) || reading.addresses.size() == HAND_OVER_MAX_ADDRESSES)
            return invalid;
        // A new decoder per line: a broken UTF-8 sequence sets hasError and invalidates the whole
        // message.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString address = decoder(line);
        if (decoder.hasError()) return invalid;
        reading.addresses.push_back(address);
    }
    return reading;
}

} // namespace platform
