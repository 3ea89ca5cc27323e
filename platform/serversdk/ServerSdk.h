#pragma once
// serversdk: the native account library. A C-ABI shared library ("libserversdk.so") that the game
// loads at run time and reaches only through these functions. It logs a device or a social account
// in, keeps the account's game data offline-first in a file of the data folder, and, when an
// account server address is given, synchronises that data with the server over HTTP on a thread
// of its own. Answers come back synchronously in a caller's buffer, or later as events that the
// caller drains one at a time with getEvent.
//
// Buffers (BufferLayout.h): int32 little-endian; text = int32 byte count + UTF-8 bytes.
//   result record (GameDataResponse):  int32 code, text data, text message
//   identity record (GameConstData):   text userId, text sceneId, text token
//   event: int32 type, then its record: 1 HTTP task {int32 retCode, text resp, text url, text key};
//          2 game data, 3 login, 4 conflict {int32 code, text data, text message}
// Text arguments are zero-terminated UTF-8.
//
// The game data is one JSON object: a member per named list (an array of texts), one member per
// keyed value, and "32760" for the player record (an object when its text parses as one, else
// the text itself).
//
// What the library settles on its own:
// - Lists keep the order values were added, oldest first: an add appends, an add of a value the
//   list holds already leaves it where it is, a removal takes out its first occurrence. A caller
//   that wants "newest first" reads the array from its end.
// - Login answers, as event 3: code 0 with the game data as data (the account's copy; "{}" for a
//   new account), or a non-zero code with its reason in message. With a server, its copy wins
//   unless this device holds changes the server has not seen and nobody else wrote since; then
//   the local copy is kept and sent. Without a server, or when it cannot be reached, a device that
//   logged in before logs in offline with its local copy; one that never did fails with kUnreachable.
// - Every change is saved locally at once (a durable replace, mode 0600; kNotSaved when the device
//   cannot hold it) and then sent whole to the server; a send refused
//   because another device wrote the account since this one's login raises event 4 with code
//   kConflict (-999), and sending stops until the next login.
// - bindAccount answers, as event 2, code 0 when bound, or kBindFailed (-209) when the server
//   refuses (the social id belongs to another account) or cannot be reached.
// - Replies and stored files are read with their types and a nesting bound: a wrong-typed login
//   reply is a failed login, a damaged local file is set aside ("<name>.corrupt-<ms>"). Every
//   exchange has a bounded body and an overall deadline, and is cut off when the library unloads.
//   Plain HTTP goes only to loopback; redirects are not followed; a header value with a line break
//   is never sent. The identity is stored sealed with the installation key ("mask-key").
// - A record that does not fit the buffer it is to be written to is never cut: a result becomes
//   code kTooLarge with empty texts; an event becomes its type with code kTooLarge (HTTP: retCode)
//   and empty texts, or, when even that does not fit, getEvent returns kTooLarge and drops it.

#include <cstdint>

#if defined(__GNUC__)
#define SERVERSDK_EXPORT __attribute__((visibility("default")))
#else
#define SERVERSDK_EXPORT
#endif

namespace serversdk {
// Codes of the library's own results and events (0 is success).
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kNotStarted = -1;   // no init, or no login yet
inline constexpr std::int32_t kBadArgument = -2;  // a null text, an unreadable JSON text
inline constexpr std::int32_t kUnknownOperation = -3;
inline constexpr std::int32_t kUnreachable = -4;  // the account server could not be reached
inline constexpr std::int32_t kNotSaved = -5;  // held in memory, but the device's file could not be written
inline constexpr std::int32_t kTooLarge = -7;  // the record does not fit the buffer
inline constexpr std::int32_t kBindFailed = -209;
inline constexpr std::int32_t kConflict = -999;

// Operation codes of doOfflineOperation.
inline constexpr std::int32_t kLoadGameData = -1;    // result data: the game data JSON text
inline constexpr std::int32_t kStoreRecord = 32760;  // buffer in: the record's JSON text, zero-ended

// Event types of getEvent.
inline constexpr std::int32_t kEventHttp = 1;
inline constexpr std::int32_t kEventGameData = 2;
inline constexpr std::int32_t kEventLogin = 3;
inline constexpr std::int32_t kEventConflict = 4;

// The record member of the game data.
inline constexpr const char* kRecordMember = "32760";
}  // namespace serversdk

extern "C" {

// Starts the account: type 1 device, 2..4 a social account whose id is device; path: the folder
// the library keeps its files in; url: the account server's base address (empty: local only).
// gameId, platform, crossPlatform and serverType are taken and not used: the address alone picks
// the server. Starts a login whose answer is event 3; a login still under way from an earlier
// init answers nothing. Returns 1 when the arguments were taken.
SERVERSDK_EXPORT std::int32_t init(std::int32_t type, const char* path, std::int64_t gameId,
                                   const char* device, std::int32_t platform, std::int32_t crossPlatform,
                                   std::int32_t serverType, const char* url);
// Logs the current account in again (event 3).
SERVERSDK_EXPORT void loginGameBySelf();
// Binds a social account id to the current account (event 2). Returns 1 when the request was taken.
SERVERSDK_EXPORT std::int32_t bindAccount(const char* device, std::int32_t type);
// kLoadGameData or kStoreRecord; the result record is written from offset 0.
SERVERSDK_EXPORT void doOfflineOperation(std::int32_t operationCode, std::uint8_t* buffer,
                                         std::int32_t bufferSize);
// Adds val to, or removes it from, the list key. buffer is 512000 bytes (its size is not passed).
SERVERSDK_EXPORT void doOfflineOperationByList(const char* key, const char* val, std::int32_t isAdd,
                                               std::uint8_t* buffer);
// Sets the keyed value key to val. buffer as above.
SERVERSDK_EXPORT void doOfflineOperationByKey(const char* key, const char* val, std::uint8_t* buffer);
// Writes the oldest waiting event and returns 1, or returns 0 when none waits.
SERVERSDK_EXPORT std::int32_t getEvent(std::uint8_t* buffer, std::int32_t bufferSize);
// Replaces the account's game data with the JSON object pDefaultDataDetail (pData is kept for the
// callers' form and must be a JSON object too). Returns 0, or an error code.
SERVERSDK_EXPORT std::int32_t storeUserDefineData(const char* pData, const char* pDefaultDataDetail);
// Writes the logged-in identity record from offset 0; returns 0, kNotStarted or kTooLarge.
SERVERSDK_EXPORT std::int32_t getGameConstData(std::uint8_t* buffer, std::int32_t bufferSize);
// An HTTP request run by the library (1 GET, 2 POST; 3 GETFILE saves the body to filename, 4
// POSTFILE sends the file as the body); headers "Name: value", ended by a null entry, or null.
// The answer is event 1.
SERVERSDK_EXPORT void addHttpTask(const char* key, std::int32_t type, const char* url, const char** headers,
                                  const char* postData, const char* filename, std::int32_t retryCount);
}
