#pragma once

// What the user types as an address, made into one the engine loads.

#include <string>

// A text starting with a scheme ("http://", "https://", "file://", "about:") is taken as it
// is; any other text is an http address without its scheme ("www.example.org",
// "host:8080/path?next=http://elsewhere").
std::string addressOfText(const std::string& text);
