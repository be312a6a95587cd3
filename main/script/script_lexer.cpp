#include "main/script/script_lexer.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/rdzen/state_reset.h"
#include "main/script/name_table.h"
#include "main/script/script_fail_hook.h"
#include "main/script/script_loader.h"
#include "main/script/string_space.h"

ScriptTokenValue TokenValue;

namespace {

struct Keyword {
  std::string_view text;
  int token;
};

// Searched in this order; case-sensitive.
constexpr Keyword kKeywords[] = {
    {"int", KINT},           {"local", KLOCAL},   {"float", KFLOAT}, {"string", KSTRING},
    {"function", KFUNCTION}, {"return", KRETURN}, {"if", KIF},       {"else", KELSE},
    {"for", KFOR},           {"while", KWHILE},   {"to", KTO},       {"do", KDO},
    {"object", KOBJECT},     {"this", KTHIS},     {"null", KNULL},
};

// One parse at a time reads the source through this state.
struct LexerState {
  size_t readPosition = 0;
  bool firstCall = true;
  int current = 0;         // the lookahead character
  bool exhausted = false;  // no character left: current is 0
  int32_t line = 0;        // line of the lookahead character
  int32_t tokenLine = 0;
  const std::string* source = nullptr;  // CurrentScriptSource()'s text, taken at the first call
};

LexerState lexer;

// Outside LexerState: a parse resets the lexer, not the tape it records to or replays.
struct TapeState {
  ScriptTokenTape* recording = nullptr;
  const ScriptTokenTape* replaying = nullptr;
  size_t replayed = 0;
};

TapeState tapes;

StateReset lexerReset(ResetLayer::kScript, [] {
  lexer = LexerState{};
  TokenValue = ScriptTokenValue{};
  tapes = TapeState{};
});

void Fetch() {
  if (lexer.current == '\n') ++lexer.line;
  const std::string& text = *lexer.source;
  if (lexer.readPosition >= text.size()) {
    lexer.current = 0;
    lexer.exhausted = true;
    return;
  }
  lexer.current = static_cast<unsigned char>(text[lexer.readPosition++]);
}

// ASCII only: bytes from 128 up are never letters, digits or punctuation.
bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsPunct(int c) { return c > 32 && c < 127 && !IsLetter(c) && !IsDigit(c); }

void SkipSpace() {
  while (!lexer.exhausted && IsSpace(lexer.current)) Fetch();
}

// Collects while the predicate holds; the token buffer keeps 1,023 characters.
template <typename Predicate>
std::string Collect(Predicate accepts, const char* what) {
  std::string text;
  bool cut = false;
  while (!lexer.exhausted && accepts(lexer.current)) {
    if (text.size() < size_t(kTokenBufferSize - 1))
      text += char(lexer.current);
    else
      cut = true;
    Fetch();
  }
  if (cut) {
    std::string message = std::string(what) + " longer than 1023 characters is cut\n";
    ReportScriptSyntaxError(lexer.tokenLine, message.c_str());
  }
  return text;
}

int ReadIdentifier() {
  std::string text =
      Collect([](int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }, "Identifier");
  for (const Keyword& keyword : kKeywords)
    if (text == keyword.text) return keyword.token;
  TokenValue.id = InternName(text.c_str());
  return ID;
}

// Digits and points; a second point ends the float's conversion. Integers saturate.
int ReadNumber(bool negative) {
  std::string text = Collect([](int c) { return IsDigit(c) || c == '.'; }, "Number");
  if (text.find('.') != std::string::npos) {
    float value = 0.0f;
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    // As the C library converts: beyond the float range is infinite, below it 0.
    bool whole = text.find_first_not_of('0') < text.find('.');
    if (parsed.ec == std::errc::result_out_of_range)
      value = whole ? std::numeric_limits<float>::infinity() : 0.0f;
    TokenValue.f = negative ? -value : value;
    return FLOAT;
  }
  int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    if (value > 2147483648LL) value = 2147483648LL;
  }
  if (negative) value = -value;
  TokenValue.i = int32_t(value > INT32_MAX ? INT32_MAX : value);
  return INT;
}

// No escapes; newlines belong to the text. An unterminated literal runs to the end of the input.
int ReadString() {
  std::string literal = "\"";
  Fetch();
  bool cut = false;
  while (!lexer.exhausted && lexer.current != '"') {
    if (literal.size() < size_t(kTokenBufferSize - 2))
      literal += char(lexer.current);
    else
      cut = true;
    Fetch();
  }
  if (lexer.exhausted)
    ReportScriptSyntaxError(lexer.tokenLine, "Unterminated string literal\n");
  else
    Fetch();
  if (cut)
    ReportScriptSyntaxError(lexer.tokenLine, "String literal longer than 1021 characters is cut\n");
  literal += '"';
  TokenValue.offset = AddStringLiteral(literal.c_str());
  if (tapes.recording != nullptr) tapes.recording->literals.push_back(literal);
  return STR;
}

// A pair such as "==" or, failing the second character, the first one's own token.
int ReadPair(int second, int pairToken, int singleToken) {
  Fetch();
  if (!lexer.exhausted && lexer.current == second) {
    Fetch();
    return pairToken;
  }
  return singleToken;
}

int ReadMinus() {
  Fetch();
  SkipSpace();
  if (!lexer.exhausted && IsDigit(lexer.current)) return ReadNumber(true);
  return '-';
}

int ReadOperatorOrPunct() {
  switch (lexer.current) {
    case '&':
      return ReadPair('&', KAND, '&');
    case '|':
      return ReadPair('|', KOR, '|');
    case '=':
      return ReadPair('=', EQ, '=');
    case '!':
      return ReadPair('=', NE, '!');
    case '<':
      return ReadPair('=', LE, LT);
    case '>':
      return ReadPair('=', GE, GT);
    case '"':
      return ReadString();
    case '-':
      return ReadMinus();
    default:
      break;
  }
  int c = lexer.current;
  Fetch();
  return c;
}

// Skips white space and "//" comments; returns '/' when a lone slash was read.
bool SkipSpaceAndComments(int& token) {
  for (;;) {
    SkipSpace();
    if (lexer.exhausted || lexer.current != '/') return false;
    Fetch();
    if (lexer.exhausted || lexer.current != '/') {
      token = '/';
      return true;
    }
    while (!lexer.exhausted && lexer.current != '\n') Fetch();
  }
}

}  // namespace

void ResetScriptLexer() { lexer = LexerState{}; }

int32_t ReadScriptChar(char* destination, int32_t count) {
  const std::string& text = CurrentScriptSource().text;
  if (count <= 0 || lexer.readPosition >= text.size()) return 0;
  size_t n = std::min(size_t(count), text.size() - lexer.readPosition);
  std::memcpy(destination, text.data() + lexer.readPosition, n);
  lexer.readPosition += n;
  return int32_t(n);
}

namespace {

int ReadTokenFromText() {
  if (lexer.firstCall) {
    lexer.firstCall = false;
    lexer.source = &CurrentScriptSource().text;
    Fetch();
  }
  int slash = 0;
  bool isSlash = SkipSpaceAndComments(slash);
  lexer.tokenLine = lexer.line;
  if (isSlash) return slash;
  if (lexer.exhausted) return 0;
  if (IsLetter(lexer.current)) return ReadIdentifier();
  if (IsDigit(lexer.current)) return ReadNumber(false);
  if (IsPunct(lexer.current)) return ReadOperatorOrPunct();
  // A control character or a byte from 128 up ends the input, as it always did, but not silently.
  ReportScriptSyntaxError(lexer.tokenLine, "Lexical analysis error!\n");
  lexer.exhausted = true;
  lexer.current = 0;
  return 0;
}

void Record(ScriptTokenTape& tape, int token) {
  ScriptTokenValue value = TokenValue;
  if (token == STR) value.offset = int32_t(tape.literals.size()) - 1;
  tape.tokens.push_back({token, value, lexer.tokenLine});
  if (token == 0) tape.ended = true;
}

int Replay() {
  const ScriptTokenTape& tape = *tapes.replaying;
  if (tapes.replayed >= tape.tokens.size()) return 0;
  const ScriptTokenTape::Token& next = tape.tokens[tapes.replayed++];
  lexer.tokenLine = next.line;
  TokenValue = next.value;
  if (next.token == STR)
    TokenValue.offset = AddStringLiteral(tape.literals[size_t(next.value.offset)].c_str());
  return next.token;
}

}  // namespace

int ReadScriptToken() {
  if (tapes.replaying != nullptr) return Replay();
  int token = ReadTokenFromText();
  if (tapes.recording != nullptr) Record(*tapes.recording, token);
  return token;
}

void RecordScriptTokens(ScriptTokenTape* tape) { tapes.recording = tape; }

void ReplayScriptTokens(const ScriptTokenTape* tape) {
  tapes.replaying = tape;
  tapes.replayed = 0;
}

int32_t ScriptTokenLine() { return lexer.tokenLine; }

uint32_t ScriptParseOrigin() { return CurrentScriptSource().Origin(lexer.tokenLine); }

void ReportScriptSyntaxError(int32_t assembledLine, const char* text) {
  std::string message = CurrentScriptSource().Where(assembledLine) + ": " + text;
  if (message.back() != '\n') message += '\n';
  ScriptFailHook(message.c_str());
}
