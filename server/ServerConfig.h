#pragma once
// The paths on a game server and the chosen game server's base address. A
// game-server request's URL is cur_serverurl + path + the account's paramsip + the
// signed query.
#include <string>

class ServerConfig {
 public:
  // The chosen game server's base address; empty until the game-server login.
  static inline std::string cur_serverurl;

  static inline const std::string serloginurl = "server.html?act=login";
  static inline const std::string savedataurl = "data.html?act=save4";
  static inline const std::string loaddataurl = "data.html?act=load3";
  static inline const std::string setnickname = "nickname.html?act=setnickname";
  static inline const std::string setzaoyuzhankill = "zl.html?act=uploadzaoyu";
  static inline const std::string getzaoyupaiming = "zl.html?act=getzaoyupaiming";
  static inline const std::string getbosshurt = "zl.html?act=getbosshurt";
  static inline const std::string getbosspaiming = "zl.html?act=getbosspaiming";
  static inline const std::string zhaohuanghboss = "zl.html?act=zhaohuanghboss";
  static inline const std::string getghboss = "zl.html?act=getghboss";
  static inline const std::string uploadghboss = "zl.html?act=uploadghboss";
  static inline const std::string getghbosspaiming = "zl.html?act=getghbosspaiming";
  static inline const std::string getghbosspaiminglist = "zl.html?act=getghbosspaiminglist";
  static inline const std::string uploadrecahrge = "zl.html?act=uploadrecahrge2";
  static inline const std::string getrecahrgepaiming = "zl.html?act=getrecahrgepaiming";
  static inline const std::string uploadpm = "zl.html?act=uploadpm2";
  static inline const std::string getpm = "zl.html?act=getpm2";
  static inline const std::string getpmhist = "zl.html?act=getpmhist2";
  static inline const std::string getmatch = "zl.html?act=getmatch";
  static inline const std::string getzlpaiming = "zl.html?act=getzlpaiming";
  static inline const std::string getzcdatabyzhanli = "zl.html?act=getzcdatabyzhanli";
  static inline const std::string uploadzhanchang = "zl.html?act=uploadzhanchang";
  static inline const std::string getzhanchangpaiming = "zl.html?act=getzhanchangpaiming";

  // Config::serverUrl() with its first "s1" replaced by `scode` (s7 turns the host
  // label s1 into s7).
  static std::string ServerUrlFor(const std::string& scode);
};
