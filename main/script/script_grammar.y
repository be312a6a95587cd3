/* The script grammar. script_parser.cpp is generated from this file with
 *   bison --no-lines -o script_parser.cpp script_grammar.y
 * and kept in the tree, so that building needs no bison. */
%{
#include <cstdint>
#include <cstring>
#include <string>

#include "main/script/script_lexer.h"
#include "main/script/script_parser.h"
#include "main/script/scripter.h"

namespace {

const char* ParserText(const char* text) {
  return std::strcmp(text, "memory exhausted") == 0 ? "parser stack overflow" : text;
}

template <typename Node, typename... Args>
Node* Make(Args... args) {
  return new (*CurrentNodePool) Node(args...);
}

// A block contributes all its statements, followed by those after it.
Statement* Append(Statement* first, Statement* rest) {
  if (first == nullptr) return rest;
  Statement* last = first;
  while (last->next != nullptr) last = last->next;
  last->next = rest;
  return first;
}

DFunction* MakeFunction(int32_t name, Declaration* parameters, Declaration* locals,
                        Statement* statements) {
  DFunction* function = Make<DFunction>(name);
  function->parameters = parameters;
  function->statements = statements;
  Declaration* last = nullptr;
  for (Declaration* p = parameters; p != nullptr; p = p->next) {
    ++function->parameterCount;
    last = p;
  }
  if (last != nullptr) last->next = locals;
  function->frameList = parameters != nullptr ? parameters : locals;
  return function;
}

Expression* Binary(Expression* left, int op, Expression* right) {
  return Make<BinaryOperator>(left, right, int32_t(op));
}

// Kept until the parse is accepted: a default reduction may reach this rule before an error.
Declaration* parsedDeclarations = nullptr;

int script_yylex();
void script_yyerror(const char* text);

}  // namespace

#define YY_(Msgid) ParserText(Msgid)
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
%}

%define api.prefix {script_yy}
%define api.token.prefix {TOK_}
%define parse.error custom
%expect 1

%union {
  int32_t number;
  float real;
  int32_t name;
  int32_t offset;
  Declaration* declaration;
  Statement* statement;
  Expression* expression;
}

%token KFLOAT 258 KSTRING 259 KINT 260 KTO 261 KDO 262 KLOCAL 263 KIF 264 KELSE 265 KFOR 266
%token KWHILE 267 KFUNCTION 268 KRETURN 269 KOBJECT 270 KTHIS 271 KNULL 272
%token <name> ID 273
%token <number> INT 274
%token <real> FLOAT 275
%token <offset> STR 276
%token KAND 277 KOR 278 KNOT 279 EQ 280 NE 281 LT 282 LE 283 GT 284 GE 285 UPLUS 286 UMINUS 287
%token ':'

%left KAND KOR
%nonassoc EQ NE LT LE GT GE
%left '+' '-'
%left '*' '/'

%type <declaration> deklaracje deklaracja parametry parametr
%type <statement> instrukcje instrukcja optelse
%type <expression> wyr parakty parakt

%%

program
  : deklaracje                { parsedDeclarations = $1; }
  ;

deklaracje
  : %empty                    { $$ = nullptr; }
  | deklaracja ';' deklaracje { $1->next = $3; $$ = $1; }
  ;

parakty
  : %empty                    { $$ = nullptr; }
  | parakt                    { $$ = $1; }
  | parakt ',' parakty        { $1->next = $3; $$ = $1; }
  ;

parakt
  : wyr                       { $$ = $1; }
  ;

deklaracja
  : KINT ID                   { $$ = Make<Declaration>(SV_INT, $2); }
  | KFLOAT ID                 { $$ = Make<Declaration>(SV_FLOAT, $2); }
  | KSTRING ID                { $$ = Make<Declaration>(SV_STRING, $2); }
  | KOBJECT ID                { $$ = Make<Declaration>(SV_NAME, $2); }
  | KFUNCTION ID '(' parametry ')' '{' deklaracje instrukcje '}'
                              { $$ = MakeFunction($2, $4, $7, $8); }
  ;

parametry
  : %empty                    { $$ = nullptr; }
  | parametr                  { $$ = $1; }
  | parametr ',' parametry    { $1->next = $3; $$ = $1; }
  ;

parametr
  : KINT ID                   { $$ = Make<Declaration>(SV_INT, $2); }
  | KFLOAT ID                 { $$ = Make<Declaration>(SV_FLOAT, $2); }
  | KSTRING ID                { $$ = Make<Declaration>(SV_STRING, $2); }
  | KOBJECT ID                { $$ = Make<Declaration>(SV_NAME, $2); }
  ;

instrukcja
  : ID '=' wyr ';'            { $$ = Make<AssignStat>($1, $3); }
  | ID '.' ID '=' wyr ';'     { $$ = Make<ForeignAssignStat>($1, $3, $5); }
  | KIF '(' wyr ')' instrukcja optelse
                              { $$ = Make<IfStat>($3, $5, $6); }
  | KWHILE '(' wyr ')' instrukcja
                              { $$ = Make<WhileStat>($3, $5); }
  | KRETURN wyr ';'           { $$ = Make<ReturnStat>($2); }
  | KRETURN ';'               { $$ = Make<ReturnStat>(nullptr); }
  | KFOR ID '=' wyr KTO wyr KDO instrukcja
                              { $$ = Make<ForStat>($2, $4, $6, $8); }
  | '{' instrukcje '}' ';'    { $$ = $2; }
  | wyr ';'                   { $$ = Make<ExprStat>($1); }
  ;

instrukcje
  : %empty                    { $$ = nullptr; }
  | instrukcja instrukcje     { $$ = Append($1, $2); }
  ;

wyr
  : INT                       { $$ = Make<IntValue>($1); }
  | FLOAT                     { $$ = Make<FloatValue>($1); }
  | STR                       { $$ = Make<StringValue>(CopyLiteral($1)); }
  | KTHIS                     { $$ = Make<ThisValue>(); }
  | KNULL                     { $$ = Make<NullValue>(); }
  | ID                        { $$ = Make<Variable>($1); }
  | ID '(' parakty ')'        { $$ = Make<LocalFunctionCall>($1, $3, 0); }
  | '@' ID '(' parakty ')'    { $$ = Make<LocalFunctionCall>($2, $4, 1); }
  | wyr '+' wyr               { $$ = Binary($1, '+', $3); }
  | wyr '-' wyr               { $$ = Binary($1, '-', $3); }
  | wyr '*' wyr               { $$ = Binary($1, '*', $3); }
  | wyr '/' wyr               { $$ = Binary($1, '/', $3); }
  | wyr EQ wyr                { $$ = Binary($1, '=', $3); }
  | wyr NE wyr                { $$ = Binary($1, '!', $3); }
  | wyr LT wyr                { $$ = Binary($1, '<', $3); }
  | wyr GT wyr                { $$ = Binary($1, '>', $3); }
  | wyr LE wyr                { $$ = Binary($1, 'L', $3); }
  | wyr GE wyr                { $$ = Binary($1, 'G', $3); }
  | wyr KAND wyr              { $$ = Binary($1, '&', $3); }
  | wyr KOR wyr               { $$ = Binary($1, '|', $3); }
  | '(' wyr ')'               { $$ = $2; }
  | ID '.' ID                 { $$ = Make<OtherVariable>($1, $3); }
  | ID '.' ID '(' parakty ')' { $$ = Make<OtherFunctionCall>($1, $3, $5); }
  ;

optelse
  : %empty                    { $$ = nullptr; }
  | KELSE instrukcja          { $$ = $2; }
  ;

%%

namespace {

int script_yylex() {
  int token = ReadScriptToken();
  switch (token) {
    case ID: script_yylval.name = TokenValue.id; break;
    case INT: script_yylval.number = TokenValue.i; break;
    case FLOAT: script_yylval.real = TokenValue.f; break;
    case STR: script_yylval.offset = TokenValue.offset; break;
    default: break;
  }
  return token;
}

void script_yyerror(const char* text) { ReportScriptSyntaxError(ScriptTokenLine(), text); }

}  // namespace

// "parse error", and when fewer than five tokens could have followed, ", expecting `X'" and
// " or `Y'" for each further one, named as in the tables.
static int yyreport_syntax_error(const yypcontext_t* context) {
  yysymbol_kind_t expected[4];
  int count = yypcontext_expected_tokens(context, expected, 4);
  std::string message = "parse error";
  for (int i = 0; i < count; ++i) {
    if (expected[i] == YYSYMBOL_YYEMPTY) break;
    message += i == 0 ? ", expecting `" : " or `";
    message += expected[i] == YYSYMBOL_YYEOF ? "$end" : yysymbol_name(expected[i]);
    message += "'";
  }
  ReportScriptSyntaxError(ScriptTokenLine(), message.c_str());
  return 0;
}

int ParseScript() {
  parsedDeclarations = nullptr;
  int result = script_yyparse();
  if (result == 0) CurrentScripter->declarations = parsedDeclarations;
  parsedDeclarations = nullptr;
  return result;
}
