#pragma once

// The short French pages a view shows instead of a site's: once the process that drew the page
// has died, and when a page cannot be loaded. Both tell the user to press "Actualiser".

#include <string>

// The crash notice as a fragment of rich text (a title and two paragraphs).
std::string crashNoticeHtml();
inline constexpr const char* CRASH_NOTICE_TITLE = "Cette page a cessé de fonctionner";
inline constexpr const char* CRASH_NOTICE_TEXT =
    "Le processus qui affichait la page s'est arrêté.\n"
    "Cliquez sur « Actualiser » pour la recharger.";

// A whole HTML document saying that the page of the host could not be loaded, and why ("le
// serveur refuse la connexion"). Both texts are escaped; an empty host names no host.
std::string loadErrorPage(const std::string& host, const std::string& reason);

// The text with &, <, >, " and ' written as HTML entities.
std::string escapedHtml(const std::string& text);
