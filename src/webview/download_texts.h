#pragma once

// What the downloads window says of a download, in French.

#include <QString>
#include <QtGlobal>

// "En cours : 35 % (1,2 Mo sur 3,4 Mo)", or without a known total "En cours : 1,2 Mo reçus".
QString progressText(qint64 received, qint64 total);
QString finishedText();
QString cancelledText();
// "Échec : " and the reason, for a reason number of the engine's downloads.
QString failureText(int interruptReason);
QString folderFailureText();
QString noFreeNameText();
// "512 octets", "12,5 Ko", "3,4 Mo", "1,2 Go".
QString sizeText(qint64 bytes);
