// The program's 8-bit text as UTF-8, for what leaves it as characters (the
// console, so the journal and grep see text): the telescope's degree byte
// 0xDF is the degree sign, every other byte above 127 its Latin-1 character.
#pragma once

#include <string>
#include <string_view>

std::string utf8_from_program_text(std::string_view bytes);
