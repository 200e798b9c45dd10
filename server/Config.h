#pragma once
// The framework's endpoint table and deployment values.
//
// Base addresses are built from the settings asset's production name N and domain D
// at every use, with the scheme of the deployment setting `serverScheme` ("https"
// unless set; "http" is sent only while the host map points at a loopback address):
//   onlineUrl  scheme://api.N.D/        mainUrl   scheme://member.N.D/
//   serverUrl  scheme://s1.N.D/         orderUrl  scheme://N.D/
//   staticUrl  scheme://N.D/uploadfiles/<application id>/
// The SDK service's host is the deployment setting `sdkHost` (a host name).
//
// Deployment values, read from engine::Settings (never from source, never logged):
//   signKey             the request-signing key shared with the server, 21 printable
//                       ASCII characters; without a valid one nothing is sent
//   requestClockOffset  seconds added to the clock of every signed request (default 0)
//   toolsKey            the framework tools' default file key, 16 ASCII characters
//   lverToken           nine upper-case letters and digits, sent as its digest at login
// (the packaged development settings give both; a missing one is warned about once, at
// its first use)
//   sdkHost, serverScheme, serverCaFile (the CA file for HTTPS; empty: the system's)
#include <cstdint>
#include <string>

class Config {
 public:
  static constexpr std::size_t KeyLength = 21;

  // ---- deployment values
  // The signing key as set (possibly invalid; see KeyIsValid).
  static std::string Key();
  static bool KeyIsValid(const std::string& key);
  static std::int64_t RequestClockOffset();
  static std::string ToolsKey();
  static std::string LverToken();
  static std::string SdkHost();
  // "https" or "http" (any other value of the setting: "https", with a warning).
  static std::string Scheme();
  static std::string CaFile();
  // Forgets which missing settings have been warned about (tests).
  static void ResetSettingWarnings();

  // The chat-room service (nothing reads it).
  static std::string Chatroom();

  // ---- base addresses
  static std::string onlineUrl();
  static std::string mainUrl();
  static std::string serverUrl();
  static std::string orderUrl();
  static std::string staticUrl();
  // scheme://sdkHost/ ("" when no SDK host is set).
  static std::string sdkBase();
  static std::string sdkUrl();
  static std::string gamelevelurl();

  // ---- endpoints
  static std::string getdate();
  static std::string getlevelconfig();
  static std::string regurl();
  static std::string loginurl();
  static std::string serlisturl();
  static std::string gameexcelurl();
  static std::string huodongurl();
  static std::string getorderurl();
  static std::string addorder();
  static std::string getversion();
  static std::string log();
  static std::string uploadsjpm();
  static std::string getsjpm();
  static std::string getsjpmhist();
  static std::string card_use();
  static std::string mail();
  static std::string gonggao();
  static std::string uploadlog();
  static std::string feedback();
  static std::string savelevel();
  static std::string loadlevel();
  static std::string getlevel();
};
