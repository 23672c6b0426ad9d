#pragma once

// What the downloads window says of a download, in French.

#include <cstdint>
#include <string>

// Why a download failed, as the downloads window tells it. Each engine sorts its own reasons.
enum class DownloadFailure {
    FolderUnwritable,
    DiskFull,
    NameTooLong,
    FileTooLarge,
    WriteFailed,
    Blocked,
    ServerSilent,
    ServerUnreachable,
    ConnectionBroken,
    AccessRefused,
    NotOnServer,
    BadCertificate,
    NotSent,
};

// "En cours : 35 % (1,2 Mo sur 3,4 Mo)", or without a known total "En cours : 1,2 Mo reçus".
std::string progressText(std::int64_t received, std::int64_t total);
std::string finishedText();
std::string cancelledText();
// "Échec : " and the reason, then that no file was kept.
std::string failureText(DownloadFailure failure);
std::string folderFailureText();
std::string noFreeNameText();
// "512 octets", "12,5 Ko", "3,4 Mo", "1,2 Go".
std::string sizeText(std::int64_t bytes);
