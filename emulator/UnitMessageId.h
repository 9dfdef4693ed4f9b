/*
 * Sets the one-byte ids of the requests the PC sends and of the answers the unit returns. Requests
 * use ids below 0x70 and answers 0x71 and up. Most answers pair with one request: PROGRAM_LIST
 * 0x10 is answered by 0x80, and PUT_PROGRAM 0x30 by 0xA0.
 */
#pragma once

#include <cstdint>

// The message ids as the unit knows them, kept apart from the PC's table so
// that a wrong id cannot hide by being wrong on both sides.
namespace UnitMessageId {
constexpr uint8_t RESET = 0x01;
constexpr uint8_t PROGRAM_LIST = 0x10;
constexpr uint8_t PROGRAM_INFO = 0x11;
constexpr uint8_t GET_PROGRAM = 0x20;
constexpr uint8_t PUT_PROGRAM = 0x30;
constexpr uint8_t PUT_SAMPLE_INFO = 0x31;
constexpr uint8_t ERASE_PROGRAM = 0x40;
constexpr uint8_t ERASE_ALL = 0x41;
constexpr uint8_t ERASE_SAMPLE = 0x42;
// DATA goes both ways: as the PC's sample packets during a program write, and as the unit's
// packets after a GET_PROGRAM answer.
constexpr uint8_t DATA = 0x50;
constexpr uint8_t LOADER = 0x60;
constexpr uint8_t PROTECT = 0x61;
constexpr uint8_t CUSTOM_GROUP_SET = 0x62;
constexpr uint8_t FLASH_USAGE = 0x63;
constexpr uint8_t GET_PROTECTION = 0x64;
constexpr uint8_t CUSTOM_GROUP_GET = 0x65;
constexpr uint8_t SAMPLE_RATE = 0x66;

constexpr uint8_t RESET_ANSWER = 0x71;
// Any refusal is sent with this id, whatever the request was; its payload is the refusal text.
constexpr uint8_t ERROR_ANSWER = 0x72;
constexpr uint8_t PROGRAM_LIST_ANSWER = 0x80;
constexpr uint8_t PROGRAM_INFO_ANSWER = 0x81;
constexpr uint8_t GET_PROGRAM_ANSWER = 0x90;
constexpr uint8_t PUT_PROGRAM_ANSWER = 0xA0;
constexpr uint8_t PUT_SAMPLE_INFO_ANSWER = 0xA1;
constexpr uint8_t ERASE_PROGRAM_ANSWER = 0xB0;
constexpr uint8_t ERASE_ALL_ANSWER = 0xB1;
constexpr uint8_t ERASE_SAMPLE_ANSWER = 0xB2;
constexpr uint8_t DATA_ANSWER = 0xC0;
constexpr uint8_t PROTECT_ANSWER = 0xD1;
constexpr uint8_t CUSTOM_GROUP_SET_ANSWER = 0xD2;
constexpr uint8_t FLASH_USAGE_ANSWER = 0xD3;
constexpr uint8_t PROTECTION_ANSWER = 0xD4;
constexpr uint8_t CUSTOM_GROUP_GET_ANSWER = 0xD5;
constexpr uint8_t SAMPLE_RATE_ANSWER = 0xD6;
constexpr uint8_t DEBUG_ANSWER = 0xE0;
}  // namespace UnitMessageId
