/* A Bison parser, made by GNU Bison 3.8.2.  */

/* Bison implementation for Yacc-like parsers in C

   Copyright (C) 1984, 1989-1990, 2000-2015, 2018-2021 Free Software Foundation,
   Inc.

   This program is free software: you can redistribute it and/or modify
   it under the terms of the GNU General Public License as published by
   the Free Software Foundation, either version 3 of the License, or
   (at your option) any later version.

   This program is distributed in the hope that it will be useful,
   but WITHOUT ANY WARRANTY; without even the implied warranty of
   MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
   GNU General Public License for more details.

   You should have received a copy of the GNU General Public License
   along with this program.  If not, see <https://www.gnu.org/licenses/>.  */

/* As a special exception, you may create a larger work that contains
   part or all of the Bison parser skeleton and distribute that work
   under terms of your choice, so long as that work isn't itself a
   parser generator using the skeleton or a modified version thereof
   as a parser skeleton.  Alternatively, if you modify or redistribute
   the parser skeleton itself, you may (at your option) remove this
   special exception, which will cause the skeleton and the resulting
   Bison output files to be licensed under the GNU General Public
   License without this special exception.

   This special exception was added by the Free Software Foundation in
   version 2.2 of Bison.  */

/* C LALR(1) parser skeleton written by Richard Stallman, by
   simplifying the original so-called "semantic" parser.  */

/* DO NOT RELY ON FEATURES THAT ARE NOT DOCUMENTED in the manual,
   especially those whose name start with YY_ or yy_.  They are
   private implementation details that can be changed or removed.  */

/* All symbols defined below should begin with yy or YY, to avoid
   infringing on user name space.  This should be done even for local
   variables, as they might otherwise be expanded by user macros.
   There are some unavoidable exceptions within include files to
   define necessary library symbols; they are noted "INFRINGES ON
   USER NAME SPACE" below.  */

/* Identify Bison output, and Bison version.  */
#define YYBISON 30802

/* Bison version string.  */
#define YYBISON_VERSION "3.8.2"

/* Skeleton name.  */
#define YYSKELETON_NAME "yacc.c"

/* Pure parsers.  */
#define YYPURE 0

/* Push parsers.  */
#define YYPUSH 0

/* Pull parsers.  */
#define YYPULL 1

/* Substitute the type names.  */
#define YYSTYPE         SCRIPT_YYSTYPE
/* Substitute the variable and function names.  */
#define yyparse         script_yyparse
#define yylex           script_yylex
#define yyerror         script_yyerror
#define yydebug         script_yydebug
#define yynerrs         script_yynerrs
#define yylval          script_yylval
#define yychar          script_yychar

/* First part of user prologue.  */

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


# ifndef YY_CAST
#  ifdef __cplusplus
#   define YY_CAST(Type, Val) static_cast<Type> (Val)
#   define YY_REINTERPRET_CAST(Type, Val) reinterpret_cast<Type> (Val)
#  else
#   define YY_CAST(Type, Val) ((Type) (Val))
#   define YY_REINTERPRET_CAST(Type, Val) ((Type) (Val))
#  endif
# endif
# ifndef YY_NULLPTR
#  if defined __cplusplus
#   if 201103L <= __cplusplus
#    define YY_NULLPTR nullptr
#   else
#    define YY_NULLPTR 0
#   endif
#  else
#   define YY_NULLPTR ((void*)0)
#  endif
# endif


/* Debug traces.  */
#ifndef SCRIPT_YYDEBUG
# if defined YYDEBUG
#if YYDEBUG
#   define SCRIPT_YYDEBUG 1
#  else
#   define SCRIPT_YYDEBUG 0
#  endif
# else /* ! defined YYDEBUG */
#  define SCRIPT_YYDEBUG 0
# endif /* ! defined YYDEBUG */
#endif  /* ! defined SCRIPT_YYDEBUG */
#if SCRIPT_YYDEBUG
extern int script_yydebug;
#endif

/* Token kinds.  */
#ifndef SCRIPT_YYTOKENTYPE
# define SCRIPT_YYTOKENTYPE
  enum script_yytokentype
  {
    TOK_SCRIPT_YYEMPTY = -2,
    TOK_YYEOF = 0,                 /* "end of file"  */
    TOK_SCRIPT_YYerror = 256,      /* error  */
    TOK_SCRIPT_YYUNDEF = 288,      /* "invalid token"  */
    TOK_KFLOAT = 258,              /* KFLOAT  */
    TOK_KSTRING = 259,             /* KSTRING  */
    TOK_KINT = 260,                /* KINT  */
    TOK_KTO = 261,                 /* KTO  */
    TOK_KDO = 262,                 /* KDO  */
    TOK_KLOCAL = 263,              /* KLOCAL  */
    TOK_KIF = 264,                 /* KIF  */
    TOK_KELSE = 265,               /* KELSE  */
    TOK_KFOR = 266,                /* KFOR  */
    TOK_KWHILE = 267,              /* KWHILE  */
    TOK_KFUNCTION = 268,           /* KFUNCTION  */
    TOK_KRETURN = 269,             /* KRETURN  */
    TOK_KOBJECT = 270,             /* KOBJECT  */
    TOK_KTHIS = 271,               /* KTHIS  */
    TOK_KNULL = 272,               /* KNULL  */
    TOK_ID = 273,                  /* ID  */
    TOK_INT = 274,                 /* INT  */
    TOK_FLOAT = 275,               /* FLOAT  */
    TOK_STR = 276,                 /* STR  */
    TOK_KAND = 277,                /* KAND  */
    TOK_KOR = 278,                 /* KOR  */
    TOK_KNOT = 279,                /* KNOT  */
    TOK_EQ = 280,                  /* EQ  */
    TOK_NE = 281,                  /* NE  */
    TOK_LT = 282,                  /* LT  */
    TOK_LE = 283,                  /* LE  */
    TOK_GT = 284,                  /* GT  */
    TOK_GE = 285,                  /* GE  */
    TOK_UPLUS = 286,               /* UPLUS  */
    TOK_UMINUS = 287               /* UMINUS  */
  };
  typedef enum script_yytokentype script_yytoken_kind_t;
#endif

/* Value type.  */
#if ! defined SCRIPT_YYSTYPE && ! defined SCRIPT_YYSTYPE_IS_DECLARED
union SCRIPT_YYSTYPE
{

  int32_t number;
  float real;
  int32_t name;
  int32_t offset;
  Declaration* declaration;
  Statement* statement;
  Expression* expression;


};
typedef union SCRIPT_YYSTYPE SCRIPT_YYSTYPE;
# define SCRIPT_YYSTYPE_IS_TRIVIAL 1
# define SCRIPT_YYSTYPE_IS_DECLARED 1
#endif


extern SCRIPT_YYSTYPE script_yylval;


int script_yyparse (void);



/* Symbol kind.  */
enum yysymbol_kind_t
{
  YYSYMBOL_YYEMPTY = -2,
  YYSYMBOL_YYEOF = 0,                      /* "end of file"  */
  YYSYMBOL_YYerror = 1,                    /* error  */
  YYSYMBOL_YYUNDEF = 2,                    /* "invalid token"  */
  YYSYMBOL_KFLOAT = 3,                     /* KFLOAT  */
  YYSYMBOL_KSTRING = 4,                    /* KSTRING  */
  YYSYMBOL_KINT = 5,                       /* KINT  */
  YYSYMBOL_KTO = 6,                        /* KTO  */
  YYSYMBOL_KDO = 7,                        /* KDO  */
  YYSYMBOL_KLOCAL = 8,                     /* KLOCAL  */
  YYSYMBOL_KIF = 9,                        /* KIF  */
  YYSYMBOL_KELSE = 10,                     /* KELSE  */
  YYSYMBOL_KFOR = 11,                      /* KFOR  */
  YYSYMBOL_KWHILE = 12,                    /* KWHILE  */
  YYSYMBOL_KFUNCTION = 13,                 /* KFUNCTION  */
  YYSYMBOL_KRETURN = 14,                   /* KRETURN  */
  YYSYMBOL_KOBJECT = 15,                   /* KOBJECT  */
  YYSYMBOL_KTHIS = 16,                     /* KTHIS  */
  YYSYMBOL_KNULL = 17,                     /* KNULL  */
  YYSYMBOL_ID = 18,                        /* ID  */
  YYSYMBOL_INT = 19,                       /* INT  */
  YYSYMBOL_FLOAT = 20,                     /* FLOAT  */
  YYSYMBOL_STR = 21,                       /* STR  */
  YYSYMBOL_KAND = 22,                      /* KAND  */
  YYSYMBOL_KOR = 23,                       /* KOR  */
  YYSYMBOL_KNOT = 24,                      /* KNOT  */
  YYSYMBOL_EQ = 25,                        /* EQ  */
  YYSYMBOL_NE = 26,                        /* NE  */
  YYSYMBOL_LT = 27,                        /* LT  */
  YYSYMBOL_LE = 28,                        /* LE  */
  YYSYMBOL_GT = 29,                        /* GT  */
  YYSYMBOL_GE = 30,                        /* GE  */
  YYSYMBOL_UPLUS = 31,                     /* UPLUS  */
  YYSYMBOL_UMINUS = 32,                    /* UMINUS  */
  YYSYMBOL_33_ = 33,                       /* ':'  */
  YYSYMBOL_34_ = 34,                       /* '+'  */
  YYSYMBOL_35_ = 35,                       /* '-'  */
  YYSYMBOL_36_ = 36,                       /* '*'  */
  YYSYMBOL_37_ = 37,                       /* '/'  */
  YYSYMBOL_38_ = 38,                       /* ';'  */
  YYSYMBOL_39_ = 39,                       /* ','  */
  YYSYMBOL_40_ = 40,                       /* '('  */
  YYSYMBOL_41_ = 41,                       /* ')'  */
  YYSYMBOL_42_ = 42,                       /* '{'  */
  YYSYMBOL_43_ = 43,                       /* '}'  */
  YYSYMBOL_44_ = 44,                       /* '='  */
  YYSYMBOL_45_ = 45,                       /* '.'  */
  YYSYMBOL_46_ = 46,                       /* '@'  */
  YYSYMBOL_YYACCEPT = 47,                  /* $accept  */
  YYSYMBOL_program = 48,                   /* program  */
  YYSYMBOL_deklaracje = 49,                /* deklaracje  */
  YYSYMBOL_parakty = 50,                   /* parakty  */
  YYSYMBOL_parakt = 51,                    /* parakt  */
  YYSYMBOL_deklaracja = 52,                /* deklaracja  */
  YYSYMBOL_parametry = 53,                 /* parametry  */
  YYSYMBOL_parametr = 54,                  /* parametr  */
  YYSYMBOL_instrukcja = 55,                /* instrukcja  */
  YYSYMBOL_instrukcje = 56,                /* instrukcje  */
  YYSYMBOL_wyr = 57,                       /* wyr  */
  YYSYMBOL_optelse = 58                    /* optelse  */
};
typedef enum yysymbol_kind_t yysymbol_kind_t;




#ifdef short
# undef short
#endif

/* On compilers that do not define __PTRDIFF_MAX__ etc., make sure
   <limits.h> and (if available) <stdint.h> are included
   so that the code can choose integer types of a good width.  */

#ifndef __PTRDIFF_MAX__
# include <limits.h> /* INFRINGES ON USER NAME SPACE */
# if defined __STDC_VERSION__ && 199901 <= __STDC_VERSION__
#  include <stdint.h> /* INFRINGES ON USER NAME SPACE */
#  define YY_STDINT_H
# endif
#endif

/* Narrow types that promote to a signed type and that can represent a
   signed or unsigned integer of at least N bits.  In tables they can
   save space and decrease cache pressure.  Promoting to a signed type
   helps avoid bugs in integer arithmetic.  */

#ifdef __INT_LEAST8_MAX__
typedef __INT_LEAST8_TYPE__ yytype_int8;
#elif defined YY_STDINT_H
typedef int_least8_t yytype_int8;
#else
typedef signed char yytype_int8;
#endif

#ifdef __INT_LEAST16_MAX__
typedef __INT_LEAST16_TYPE__ yytype_int16;
#elif defined YY_STDINT_H
typedef int_least16_t yytype_int16;
#else
typedef short yytype_int16;
#endif

/* Work around bug in HP-UX 11.23, which defines these macros
   incorrectly for preprocessor constants.  This workaround can likely
   be removed in 2023, as HPE has promised support for HP-UX 11.23
   (aka HP-UX 11i v2) only through the end of 2022; see Table 2 of
   <https://h20195.www2.hpe.com/V2/getpdf.aspx/4AA4-7673ENW.pdf>.  */
#ifdef __hpux
# undef UINT_LEAST8_MAX
# undef UINT_LEAST16_MAX
# define UINT_LEAST8_MAX 255
# define UINT_LEAST16_MAX 65535
#endif

#if defined __UINT_LEAST8_MAX__ && __UINT_LEAST8_MAX__ <= __INT_MAX__
typedef __UINT_LEAST8_TYPE__ yytype_uint8;
#elif (!defined __UINT_LEAST8_MAX__ && defined YY_STDINT_H \
       && UINT_LEAST8_MAX <= INT_MAX)
typedef uint_least8_t yytype_uint8;
#elif !defined __UINT_LEAST8_MAX__ && UCHAR_MAX <= INT_MAX
typedef unsigned char yytype_uint8;
#else
typedef short yytype_uint8;
#endif

#if defined __UINT_LEAST16_MAX__ && __UINT_LEAST16_MAX__ <= __INT_MAX__
typedef __UINT_LEAST16_TYPE__ yytype_uint16;
#elif (!defined __UINT_LEAST16_MAX__ && defined YY_STDINT_H \
       && UINT_LEAST16_MAX <= INT_MAX)
typedef uint_least16_t yytype_uint16;
#elif !defined __UINT_LEAST16_MAX__ && USHRT_MAX <= INT_MAX
typedef unsigned short yytype_uint16;
#else
typedef int yytype_uint16;
#endif

#ifndef YYPTRDIFF_T
# if defined __PTRDIFF_TYPE__ && defined __PTRDIFF_MAX__
#  define YYPTRDIFF_T __PTRDIFF_TYPE__
#  define YYPTRDIFF_MAXIMUM __PTRDIFF_MAX__
# elif defined PTRDIFF_MAX
#  ifndef ptrdiff_t
#   include <stddef.h> /* INFRINGES ON USER NAME SPACE */
#  endif
#  define YYPTRDIFF_T ptrdiff_t
#  define YYPTRDIFF_MAXIMUM PTRDIFF_MAX
# else
#  define YYPTRDIFF_T long
#  define YYPTRDIFF_MAXIMUM LONG_MAX
# endif
#endif

#ifndef YYSIZE_T
# ifdef __SIZE_TYPE__
#  define YYSIZE_T __SIZE_TYPE__
# elif defined size_t
#  define YYSIZE_T size_t
# elif defined __STDC_VERSION__ && 199901 <= __STDC_VERSION__
#  include <stddef.h> /* INFRINGES ON USER NAME SPACE */
#  define YYSIZE_T size_t
# else
#  define YYSIZE_T unsigned
# endif
#endif

#define YYSIZE_MAXIMUM                                  \
  YY_CAST (YYPTRDIFF_T,                                 \
           (YYPTRDIFF_MAXIMUM < YY_CAST (YYSIZE_T, -1)  \
            ? YYPTRDIFF_MAXIMUM                         \
            : YY_CAST (YYSIZE_T, -1)))

#define YYSIZEOF(X) YY_CAST (YYPTRDIFF_T, sizeof (X))


/* Stored state numbers (used for stacks). */
typedef yytype_int8 yy_state_t;

/* State numbers in computations.  */
typedef int yy_state_fast_t;

#ifndef YY_
# if defined YYENABLE_NLS && YYENABLE_NLS
#  if ENABLE_NLS
#   include <libintl.h> /* INFRINGES ON USER NAME SPACE */
#   define YY_(Msgid) dgettext ("bison-runtime", Msgid)
#  endif
# endif
# ifndef YY_
#  define YY_(Msgid) Msgid
# endif
#endif


#ifndef YY_ATTRIBUTE_PURE
# if defined __GNUC__ && 2 < __GNUC__ + (96 <= __GNUC_MINOR__)
#  define YY_ATTRIBUTE_PURE __attribute__ ((__pure__))
# else
#  define YY_ATTRIBUTE_PURE
# endif
#endif

#ifndef YY_ATTRIBUTE_UNUSED
# if defined __GNUC__ && 2 < __GNUC__ + (7 <= __GNUC_MINOR__)
#  define YY_ATTRIBUTE_UNUSED __attribute__ ((__unused__))
# else
#  define YY_ATTRIBUTE_UNUSED
# endif
#endif

/* Suppress unused-variable warnings by "using" E.  */
#if ! defined lint || defined __GNUC__
# define YY_USE(E) ((void) (E))
#else
# define YY_USE(E) /* empty */
#endif

/* Suppress an incorrect diagnostic about yylval being uninitialized.  */
#if defined __GNUC__ && ! defined __ICC && 406 <= __GNUC__ * 100 + __GNUC_MINOR__
# if __GNUC__ * 100 + __GNUC_MINOR__ < 407
#  define YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN                           \
    _Pragma ("GCC diagnostic push")                                     \
    _Pragma ("GCC diagnostic ignored \"-Wuninitialized\"")
# else
#  define YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN                           \
    _Pragma ("GCC diagnostic push")                                     \
    _Pragma ("GCC diagnostic ignored \"-Wuninitialized\"")              \
    _Pragma ("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
# endif
# define YY_IGNORE_MAYBE_UNINITIALIZED_END      \
    _Pragma ("GCC diagnostic pop")
#else
# define YY_INITIAL_VALUE(Value) Value
#endif
#ifndef YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
# define YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
# define YY_IGNORE_MAYBE_UNINITIALIZED_END
#endif
#ifndef YY_INITIAL_VALUE
# define YY_INITIAL_VALUE(Value) /* Nothing. */
#endif

#if defined __cplusplus && defined __GNUC__ && ! defined __ICC && 6 <= __GNUC__
# define YY_IGNORE_USELESS_CAST_BEGIN                          \
    _Pragma ("GCC diagnostic push")                            \
    _Pragma ("GCC diagnostic ignored \"-Wuseless-cast\"")
# define YY_IGNORE_USELESS_CAST_END            \
    _Pragma ("GCC diagnostic pop")
#endif
#ifndef YY_IGNORE_USELESS_CAST_BEGIN
# define YY_IGNORE_USELESS_CAST_BEGIN
# define YY_IGNORE_USELESS_CAST_END
#endif


#define YY_ASSERT(E) ((void) (0 && (E)))

#if 1

/* The parser invokes alloca or malloc; define the necessary symbols.  */

# ifdef YYSTACK_USE_ALLOCA
#  if YYSTACK_USE_ALLOCA
#   ifdef __GNUC__
#    define YYSTACK_ALLOC __builtin_alloca
#   elif defined __BUILTIN_VA_ARG_INCR
#    include <alloca.h> /* INFRINGES ON USER NAME SPACE */
#   elif defined _AIX
#    define YYSTACK_ALLOC __alloca
#   elif defined _MSC_VER
#    include <malloc.h> /* INFRINGES ON USER NAME SPACE */
#    define alloca _alloca
#   else
#    define YYSTACK_ALLOC alloca
#    if ! defined _ALLOCA_H && ! defined EXIT_SUCCESS
#     include <stdlib.h> /* INFRINGES ON USER NAME SPACE */
      /* Use EXIT_SUCCESS as a witness for stdlib.h.  */
#     ifndef EXIT_SUCCESS
#      define EXIT_SUCCESS 0
#     endif
#    endif
#   endif
#  endif
# endif

# ifdef YYSTACK_ALLOC
   /* Pacify GCC's 'empty if-body' warning.  */
#  define YYSTACK_FREE(Ptr) do { /* empty */; } while (0)
#  ifndef YYSTACK_ALLOC_MAXIMUM
    /* The OS might guarantee only one guard page at the bottom of the stack,
       and a page size can be as small as 4096 bytes.  So we cannot safely
       invoke alloca (N) if N exceeds 4096.  Use a slightly smaller number
       to allow for a few compiler-allocated temporary stack slots.  */
#   define YYSTACK_ALLOC_MAXIMUM 4032 /* reasonable circa 2006 */
#  endif
# else
#  define YYSTACK_ALLOC YYMALLOC
#  define YYSTACK_FREE YYFREE
#  ifndef YYSTACK_ALLOC_MAXIMUM
#   define YYSTACK_ALLOC_MAXIMUM YYSIZE_MAXIMUM
#  endif
#  if (defined __cplusplus && ! defined EXIT_SUCCESS \
       && ! ((defined YYMALLOC || defined malloc) \
             && (defined YYFREE || defined free)))
#   include <stdlib.h> /* INFRINGES ON USER NAME SPACE */
#   ifndef EXIT_SUCCESS
#    define EXIT_SUCCESS 0
#   endif
#  endif
#  ifndef YYMALLOC
#   define YYMALLOC malloc
#   if ! defined malloc && ! defined EXIT_SUCCESS
void *malloc (YYSIZE_T); /* INFRINGES ON USER NAME SPACE */
#   endif
#  endif
#  ifndef YYFREE
#   define YYFREE free
#   if ! defined free && ! defined EXIT_SUCCESS
void free (void *); /* INFRINGES ON USER NAME SPACE */
#   endif
#  endif
# endif
#endif /* 1 */

#if (! defined yyoverflow \
     && (! defined __cplusplus \
         || (defined SCRIPT_YYSTYPE_IS_TRIVIAL && SCRIPT_YYSTYPE_IS_TRIVIAL)))

/* A type that is properly aligned for any stack member.  */
union yyalloc
{
  yy_state_t yyss_alloc;
  YYSTYPE yyvs_alloc;
};

/* The size of the maximum gap between one aligned stack and the next.  */
# define YYSTACK_GAP_MAXIMUM (YYSIZEOF (union yyalloc) - 1)

/* The size of an array large to enough to hold all stacks, each with
   N elements.  */
# define YYSTACK_BYTES(N) \
     ((N) * (YYSIZEOF (yy_state_t) + YYSIZEOF (YYSTYPE)) \
      + YYSTACK_GAP_MAXIMUM)

# define YYCOPY_NEEDED 1

/* Relocate STACK from its old location to the new one.  The
   local variables YYSIZE and YYSTACKSIZE give the old and new number of
   elements in the stack, and YYPTR gives the new location of the
   stack.  Advance YYPTR to a properly aligned location for the next
   stack.  */
# define YYSTACK_RELOCATE(Stack_alloc, Stack)                           \
    do                                                                  \
      {                                                                 \
        YYPTRDIFF_T yynewbytes;                                         \
        YYCOPY (&yyptr->Stack_alloc, Stack, yysize);                    \
        Stack = &yyptr->Stack_alloc;                                    \
        yynewbytes = yystacksize * YYSIZEOF (*Stack) + YYSTACK_GAP_MAXIMUM; \
        yyptr += yynewbytes / YYSIZEOF (*yyptr);                        \
      }                                                                 \
    while (0)

#endif

#if defined YYCOPY_NEEDED && YYCOPY_NEEDED
/* Copy COUNT objects from SRC to DST.  The source and destination do
   not overlap.  */
# ifndef YYCOPY
#  if defined __GNUC__ && 1 < __GNUC__
#   define YYCOPY(Dst, Src, Count) \
      __builtin_memcpy (Dst, Src, YY_CAST (YYSIZE_T, (Count)) * sizeof (*(Src)))
#  else
#   define YYCOPY(Dst, Src, Count)              \
      do                                        \
        {                                       \
          YYPTRDIFF_T yyi;                      \
          for (yyi = 0; yyi < (Count); yyi++)   \
            (Dst)[yyi] = (Src)[yyi];            \
        }                                       \
      while (0)
#  endif
# endif
#endif /* !YYCOPY_NEEDED */

/* YYFINAL -- State number of the termination state.  */
#define YYFINAL  14
/* YYLAST -- Last index in YYTABLE.  */
#define YYLAST   318

/* YYNTOKENS -- Number of terminals.  */
#define YYNTOKENS  47
/* YYNNTS -- Number of nonterminals.  */
#define YYNNTS  12
/* YYNRULES -- Number of rules.  */
#define YYNRULES  56
/* YYNSTATES -- Number of states.  */
#define YYNSTATES  127

/* YYMAXUTOK -- Last valid token kind.  */
#define YYMAXUTOK   288


/* YYTRANSLATE(TOKEN-NUM) -- Symbol number corresponding to TOKEN-NUM
   as returned by yylex, with out-of-bounds checking.  */
#define YYTRANSLATE(YYX)                                \
  (0 <= (YYX) && (YYX) <= YYMAXUTOK                     \
   ? YY_CAST (yysymbol_kind_t, yytranslate[YYX])        \
   : YYSYMBOL_YYUNDEF)

/* YYTRANSLATE[TOKEN-NUM] -- Symbol number corresponding to TOKEN-NUM
   as returned by yylex.  */
static const yytype_int8 yytranslate[] =
{
       0,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
      40,    41,    36,    34,    39,    35,    45,    37,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,    33,    38,
       2,    44,     2,     2,    46,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,    42,     2,    43,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     1,     2,     3,     4,
       5,     6,     7,     8,     9,    10,    11,    12,    13,    14,
      15,    16,    17,    18,    19,    20,    21,    22,    23,    24,
      25,    26,    27,    28,    29,    30,    31,    32,     2
};

#if SCRIPT_YYDEBUG
/* YYRLINE[YYN] -- Source line where rule number YYN was defined.  */
static const yytype_uint8 yyrline[] =
{
       0,   101,   101,   105,   106,   110,   111,   112,   116,   120,
     121,   122,   123,   124,   129,   130,   131,   135,   136,   137,
     138,   142,   143,   144,   146,   148,   149,   150,   152,   153,
     157,   158,   162,   163,   164,   165,   166,   167,   168,   169,
     170,   171,   172,   173,   174,   175,   176,   177,   178,   179,
     180,   181,   182,   183,   184,   188,   189
};
#endif

/** Accessing symbol of state STATE.  */
#define YY_ACCESSING_SYMBOL(State) YY_CAST (yysymbol_kind_t, yystos[State])

#if 1
/* The user-facing name of the symbol whose (internal) number is
   YYSYMBOL.  No bounds checking.  */
static const char *yysymbol_name (yysymbol_kind_t yysymbol) YY_ATTRIBUTE_UNUSED;

static const char *
yysymbol_name (yysymbol_kind_t yysymbol)
{
  static const char *const yy_sname[] =
  {
  "end of file", "error", "invalid token", "KFLOAT", "KSTRING", "KINT",
  "KTO", "KDO", "KLOCAL", "KIF", "KELSE", "KFOR", "KWHILE", "KFUNCTION",
  "KRETURN", "KOBJECT", "KTHIS", "KNULL", "ID", "INT", "FLOAT", "STR",
  "KAND", "KOR", "KNOT", "EQ", "NE", "LT", "LE", "GT", "GE", "UPLUS",
  "UMINUS", "':'", "'+'", "'-'", "'*'", "'/'", "';'", "','", "'('", "')'",
  "'{'", "'}'", "'='", "'.'", "'@'", "$accept", "program", "deklaracje",
  "parakty", "parakt", "deklaracja", "parametry", "parametr", "instrukcja",
  "instrukcje", "wyr", "optelse", YY_NULLPTR
  };
  return yy_sname[yysymbol];
}
#endif

#define YYPACT_NINF (-85)

#define yypact_value_is_default(Yyn) \
  ((Yyn) == YYPACT_NINF)

#define YYTABLE_NINF (-1)

#define yytable_value_is_error(Yyn) \
  ((Yyn) == YYTABLE_NINF)

/* YYPACT[STATE-NUM] -- Index in YYTABLE of the portion describing
   STATE-NUM.  */
static const yytype_int16 yypact[] =
{
     133,    -7,     7,     8,    22,    24,    43,   -85,     6,   -85,
     -85,   -85,     9,   -85,   -85,   133,    59,   -85,    28,    29,
      36,    47,    20,    27,   -85,   -85,   -85,   -85,    26,    59,
     133,   -85,    39,    31,    51,    35,   107,   -85,   -85,   -35,
     -85,   -85,   -85,   114,    39,    58,    39,    37,   187,   114,
      34,   114,   -37,   -85,   204,   114,   114,    64,   136,    50,
      54,   -85,   -85,   114,   114,   114,   114,   114,   114,   114,
     114,   114,   114,   114,   114,   -85,   153,   114,   170,    81,
     -85,    60,    63,   255,   221,   -38,   -85,    62,   114,   268,
     268,   281,   281,   281,   281,   281,   281,   -19,   -19,   -85,
     -85,    39,    61,    39,    65,   -85,   114,   -85,   114,   114,
     -85,    68,    93,   114,   -85,   -85,    75,   238,   -85,    39,
     -85,    85,   -85,   -85,   -85,    39,   -85
};

/* YYDEFACT[STATE-NUM] -- Default reduction number in state STATE-NUM.
   Performed when YYTABLE does not specify something else to do.  Zero
   means the default is an error.  */
static const yytype_int8 yydefact[] =
{
       3,     0,     0,     0,     0,     0,     0,     2,     0,    10,
      11,     9,     0,    12,     1,     3,    14,     4,     0,     0,
       0,     0,     0,    15,    18,    19,    17,    20,     0,    14,
       3,    16,    30,     0,     0,     0,     0,    35,    36,    37,
      32,    33,    34,     0,    30,     0,    30,     0,     0,     0,
       0,     0,    37,    26,     0,     5,     0,     0,     0,     0,
       0,    31,    13,     0,     0,     0,     0,     0,     0,     0,
       0,     0,     0,     0,     0,    29,     0,     0,     0,     0,
      25,     0,     6,     8,     0,    53,    52,     0,     5,    50,
      51,    44,    45,    46,    48,    47,    49,    40,    41,    42,
      43,     0,     0,     0,    53,    38,     5,    21,     5,     0,
      28,     0,    55,     0,    24,     7,     0,     0,    39,     0,
      23,     0,    54,    22,    56,     0,    27
};

/* YYPGOTO[NTERM-NUM].  */
static const yytype_int8 yypgoto[] =
{
     -85,   -85,   -14,   -84,   -85,   -85,    77,   -85,   -80,   -32,
     -36,   -85
};

/* YYDEFGOTO[NTERM-NUM].  */
static const yytype_int8 yydefgoto[] =
{
       0,     6,     7,    81,    82,     8,    22,    23,    46,    47,
      48,   120
};

/* YYTABLE[YYPACT[STATE-NUM]] -- What to do in state STATE-NUM.  If
   positive, shift that token.  If negative, reduce the rule whose
   number is the opposite.  If YYTABLE_NINF, syntax error.  */
static const yytype_int8 yytable[] =
{
      54,    17,   108,    55,   111,    55,   109,    58,    79,    56,
      57,     9,    59,    76,    61,    78,    32,    73,    74,    83,
      84,   112,   115,   114,   116,    10,    11,    89,    90,    91,
      92,    93,    94,    95,    96,    97,    98,    99,   100,   124,
      12,   102,    13,    14,    15,   126,    24,    25,    33,    16,
      34,    35,    83,    36,    26,    37,    38,    39,    40,    41,
      42,    28,    18,    19,    20,    27,    29,   113,    30,    50,
      83,    49,    83,   117,    21,    51,    60,   121,    77,    43,
      62,    44,    85,    63,    64,    45,    65,    66,    67,    68,
      69,    70,   125,    87,    88,    71,    72,    73,    74,   104,
     110,   105,   106,   119,     0,   108,    31,    63,    64,   118,
      65,    66,    67,    68,    69,    70,   122,     0,     0,    71,
      72,    73,    74,    37,    38,    52,    40,    41,    42,     0,
      37,    38,    52,    40,    41,    42,     1,     2,     3,     0,
       0,     0,     0,     0,     0,    53,     4,    43,     5,     0,
       0,     0,     0,    45,    43,     0,     0,     0,    63,    64,
      45,    65,    66,    67,    68,    69,    70,     0,     0,     0,
      71,    72,    73,    74,     0,    63,    64,    86,    65,    66,
      67,    68,    69,    70,     0,     0,     0,    71,    72,    73,
      74,     0,    63,    64,   101,    65,    66,    67,    68,    69,
      70,     0,     0,     0,    71,    72,    73,    74,     0,    63,
      64,   103,    65,    66,    67,    68,    69,    70,     0,     0,
       0,    71,    72,    73,    74,    75,    63,    64,     0,    65,
      66,    67,    68,    69,    70,     0,     0,     0,    71,    72,
      73,    74,    80,    63,    64,     0,    65,    66,    67,    68,
      69,    70,     0,     0,     0,    71,    72,    73,    74,   107,
      63,    64,     0,    65,    66,    67,    68,    69,    70,     0,
       0,     0,    71,    72,    73,    74,   123,    63,    64,     0,
      65,    66,    67,    68,    69,    70,     0,     0,     0,    71,
      72,    73,    74,    65,    66,    67,    68,    69,    70,     0,
       0,     0,    71,    72,    73,    74,    -1,    -1,    -1,    -1,
      -1,    -1,     0,     0,     0,    71,    72,    73,    74
};

static const yytype_int8 yycheck[] =
{
      36,    15,    40,    40,    88,    40,    44,    43,    45,    44,
      45,    18,    44,    49,    46,    51,    30,    36,    37,    55,
      56,   101,   106,   103,   108,    18,    18,    63,    64,    65,
      66,    67,    68,    69,    70,    71,    72,    73,    74,   119,
      18,    77,    18,     0,    38,   125,    18,    18,     9,    40,
      11,    12,    88,    14,    18,    16,    17,    18,    19,    20,
      21,    41,     3,     4,     5,    18,    39,     6,    42,    18,
     106,    40,   108,   109,    15,    40,    18,   113,    44,    40,
      43,    42,    18,    22,    23,    46,    25,    26,    27,    28,
      29,    30,     7,    43,    40,    34,    35,    36,    37,    18,
      38,    41,    39,    10,    -1,    40,    29,    22,    23,    41,
      25,    26,    27,    28,    29,    30,    41,    -1,    -1,    34,
      35,    36,    37,    16,    17,    18,    19,    20,    21,    -1,
      16,    17,    18,    19,    20,    21,     3,     4,     5,    -1,
      -1,    -1,    -1,    -1,    -1,    38,    13,    40,    15,    -1,
      -1,    -1,    -1,    46,    40,    -1,    -1,    -1,    22,    23,
      46,    25,    26,    27,    28,    29,    30,    -1,    -1,    -1,
      34,    35,    36,    37,    -1,    22,    23,    41,    25,    26,
      27,    28,    29,    30,    -1,    -1,    -1,    34,    35,    36,
      37,    -1,    22,    23,    41,    25,    26,    27,    28,    29,
      30,    -1,    -1,    -1,    34,    35,    36,    37,    -1,    22,
      23,    41,    25,    26,    27,    28,    29,    30,    -1,    -1,
      -1,    34,    35,    36,    37,    38,    22,    23,    -1,    25,
      26,    27,    28,    29,    30,    -1,    -1,    -1,    34,    35,
      36,    37,    38,    22,    23,    -1,    25,    26,    27,    28,
      29,    30,    -1,    -1,    -1,    34,    35,    36,    37,    38,
      22,    23,    -1,    25,    26,    27,    28,    29,    30,    -1,
      -1,    -1,    34,    35,    36,    37,    38,    22,    23,    -1,
      25,    26,    27,    28,    29,    30,    -1,    -1,    -1,    34,
      35,    36,    37,    25,    26,    27,    28,    29,    30,    -1,
      -1,    -1,    34,    35,    36,    37,    25,    26,    27,    28,
      29,    30,    -1,    -1,    -1,    34,    35,    36,    37
};

/* YYSTOS[STATE-NUM] -- The symbol kind of the accessing symbol of
   state STATE-NUM.  */
static const yytype_int8 yystos[] =
{
       0,     3,     4,     5,    13,    15,    48,    49,    52,    18,
      18,    18,    18,    18,     0,    38,    40,    49,     3,     4,
       5,    15,    53,    54,    18,    18,    18,    18,    41,    39,
      42,    53,    49,     9,    11,    12,    14,    16,    17,    18,
      19,    20,    21,    40,    42,    46,    55,    56,    57,    40,
      18,    40,    18,    38,    57,    40,    44,    45,    57,    56,
      18,    56,    43,    22,    23,    25,    26,    27,    28,    29,
      30,    34,    35,    36,    37,    38,    57,    44,    57,    45,
      38,    50,    51,    57,    57,    18,    41,    43,    40,    57,
      57,    57,    57,    57,    57,    57,    57,    57,    57,    57,
      57,    41,    57,    41,    18,    41,    39,    38,    40,    44,
      38,    50,    55,     6,    55,    50,    50,    57,    41,    10,
      58,    57,    41,    38,    55,     7,    55
};

/* YYR1[RULE-NUM] -- Symbol kind of the left-hand side of rule RULE-NUM.  */
static const yytype_int8 yyr1[] =
{
       0,    47,    48,    49,    49,    50,    50,    50,    51,    52,
      52,    52,    52,    52,    53,    53,    53,    54,    54,    54,
      54,    55,    55,    55,    55,    55,    55,    55,    55,    55,
      56,    56,    57,    57,    57,    57,    57,    57,    57,    57,
      57,    57,    57,    57,    57,    57,    57,    57,    57,    57,
      57,    57,    57,    57,    57,    58,    58
};

/* YYR2[RULE-NUM] -- Number of symbols on the right-hand side of rule RULE-NUM.  */
static const yytype_int8 yyr2[] =
{
       0,     2,     1,     0,     3,     0,     1,     3,     1,     2,
       2,     2,     2,     9,     0,     1,     3,     2,     2,     2,
       2,     4,     6,     6,     5,     3,     2,     8,     4,     2,
       0,     2,     1,     1,     1,     1,     1,     1,     4,     5,
       3,     3,     3,     3,     3,     3,     3,     3,     3,     3,
       3,     3,     3,     3,     6,     0,     2
};


enum { YYENOMEM = -2 };

#define yyerrok         (yyerrstatus = 0)
#define yyclearin       (yychar = TOK_SCRIPT_YYEMPTY)

#define YYACCEPT        goto yyacceptlab
#define YYABORT         goto yyabortlab
#define YYERROR         goto yyerrorlab
#define YYNOMEM         goto yyexhaustedlab


#define YYRECOVERING()  (!!yyerrstatus)

#define YYBACKUP(Token, Value)                                    \
  do                                                              \
    if (yychar == TOK_SCRIPT_YYEMPTY)                                        \
      {                                                           \
        yychar = (Token);                                         \
        yylval = (Value);                                         \
        YYPOPSTACK (yylen);                                       \
        yystate = *yyssp;                                         \
        goto yybackup;                                            \
      }                                                           \
    else                                                          \
      {                                                           \
        yyerror (YY_("syntax error: cannot back up")); \
        YYERROR;                                                  \
      }                                                           \
  while (0)

/* Backward compatibility with an undocumented macro.
   Use TOK_SCRIPT_YYerror or TOK_SCRIPT_YYUNDEF. */
#define YYERRCODE TOK_SCRIPT_YYUNDEF


/* Enable debugging if requested.  */
#if SCRIPT_YYDEBUG

# ifndef YYFPRINTF
#  include <stdio.h> /* INFRINGES ON USER NAME SPACE */
#  define YYFPRINTF fprintf
# endif

# define YYDPRINTF(Args)                        \
do {                                            \
  if (yydebug)                                  \
    YYFPRINTF Args;                             \
} while (0)




# define YY_SYMBOL_PRINT(Title, Kind, Value, Location)                    \
do {                                                                      \
  if (yydebug)                                                            \
    {                                                                     \
      YYFPRINTF (stderr, "%s ", Title);                                   \
      yy_symbol_print (stderr,                                            \
                  Kind, Value); \
      YYFPRINTF (stderr, "\n");                                           \
    }                                                                     \
} while (0)


/*-----------------------------------.
| Print this symbol's value on YYO.  |
`-----------------------------------*/

static void
yy_symbol_value_print (FILE *yyo,
                       yysymbol_kind_t yykind, YYSTYPE const * const yyvaluep)
{
  FILE *yyoutput = yyo;
  YY_USE (yyoutput);
  if (!yyvaluep)
    return;
  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  YY_USE (yykind);
  YY_IGNORE_MAYBE_UNINITIALIZED_END
}


/*---------------------------.
| Print this symbol on YYO.  |
`---------------------------*/

static void
yy_symbol_print (FILE *yyo,
                 yysymbol_kind_t yykind, YYSTYPE const * const yyvaluep)
{
  YYFPRINTF (yyo, "%s %s (",
             yykind < YYNTOKENS ? "token" : "nterm", yysymbol_name (yykind));

  yy_symbol_value_print (yyo, yykind, yyvaluep);
  YYFPRINTF (yyo, ")");
}

/*------------------------------------------------------------------.
| yy_stack_print -- Print the state stack from its BOTTOM up to its |
| TOP (included).                                                   |
`------------------------------------------------------------------*/

static void
yy_stack_print (yy_state_t *yybottom, yy_state_t *yytop)
{
  YYFPRINTF (stderr, "Stack now");
  for (; yybottom <= yytop; yybottom++)
    {
      int yybot = *yybottom;
      YYFPRINTF (stderr, " %d", yybot);
    }
  YYFPRINTF (stderr, "\n");
}

# define YY_STACK_PRINT(Bottom, Top)                            \
do {                                                            \
  if (yydebug)                                                  \
    yy_stack_print ((Bottom), (Top));                           \
} while (0)


/*------------------------------------------------.
| Report that the YYRULE is going to be reduced.  |
`------------------------------------------------*/

static void
yy_reduce_print (yy_state_t *yyssp, YYSTYPE *yyvsp,
                 int yyrule)
{
  int yylno = yyrline[yyrule];
  int yynrhs = yyr2[yyrule];
  int yyi;
  YYFPRINTF (stderr, "Reducing stack by rule %d (line %d):\n",
             yyrule - 1, yylno);
  /* The symbols being reduced.  */
  for (yyi = 0; yyi < yynrhs; yyi++)
    {
      YYFPRINTF (stderr, "   $%d = ", yyi + 1);
      yy_symbol_print (stderr,
                       YY_ACCESSING_SYMBOL (+yyssp[yyi + 1 - yynrhs]),
                       &yyvsp[(yyi + 1) - (yynrhs)]);
      YYFPRINTF (stderr, "\n");
    }
}

# define YY_REDUCE_PRINT(Rule)          \
do {                                    \
  if (yydebug)                          \
    yy_reduce_print (yyssp, yyvsp, Rule); \
} while (0)

/* Nonzero means print parse trace.  It is left uninitialized so that
   multiple parsers can coexist.  */
int yydebug;
#else /* !SCRIPT_YYDEBUG */
# define YYDPRINTF(Args) ((void) 0)
# define YY_SYMBOL_PRINT(Title, Kind, Value, Location)
# define YY_STACK_PRINT(Bottom, Top)
# define YY_REDUCE_PRINT(Rule)
#endif /* !SCRIPT_YYDEBUG */


/* YYINITDEPTH -- initial size of the parser's stacks.  */
#ifndef YYINITDEPTH
# define YYINITDEPTH 200
#endif

/* YYMAXDEPTH -- maximum size the stacks can grow to (effective only
   if the built-in stack extension method is used).

   Do not make this value too large; the results are undefined if
   YYSTACK_ALLOC_MAXIMUM < YYSTACK_BYTES (YYMAXDEPTH)
   evaluated with infinite-precision integer arithmetic.  */

#ifndef YYMAXDEPTH
# define YYMAXDEPTH 10000
#endif


/* Context of a parse error.  */
typedef struct
{
  yy_state_t *yyssp;
  yysymbol_kind_t yytoken;
} yypcontext_t;

/* Put in YYARG at most YYARGN of the expected tokens given the
   current YYCTX, and return the number of tokens stored in YYARG.  If
   YYARG is null, return the number of expected tokens (guaranteed to
   be less than YYNTOKENS).  Return YYENOMEM on memory exhaustion.
   Return 0 if there are more than YYARGN expected tokens, yet fill
   YYARG up to YYARGN. */
static int
yypcontext_expected_tokens (const yypcontext_t *yyctx,
                            yysymbol_kind_t yyarg[], int yyargn)
{
  /* Actual size of YYARG. */
  int yycount = 0;
  int yyn = yypact[+*yyctx->yyssp];
  if (!yypact_value_is_default (yyn))
    {
      /* Start YYX at -YYN if negative to avoid negative indexes in
         YYCHECK.  In other words, skip the first -YYN actions for
         this state because they are default actions.  */
      int yyxbegin = yyn < 0 ? -yyn : 0;
      /* Stay within bounds of both yycheck and yytname.  */
      int yychecklim = YYLAST - yyn + 1;
      int yyxend = yychecklim < YYNTOKENS ? yychecklim : YYNTOKENS;
      int yyx;
      for (yyx = yyxbegin; yyx < yyxend; ++yyx)
        if (yycheck[yyx + yyn] == yyx && yyx != YYSYMBOL_YYerror
            && !yytable_value_is_error (yytable[yyx + yyn]))
          {
            if (!yyarg)
              ++yycount;
            else if (yycount == yyargn)
              return 0;
            else
              yyarg[yycount++] = YY_CAST (yysymbol_kind_t, yyx);
          }
    }
  if (yyarg && yycount == 0 && 0 < yyargn)
    yyarg[0] = YYSYMBOL_YYEMPTY;
  return yycount;
}




/* The kind of the lookahead of this context.  */
static yysymbol_kind_t
yypcontext_token (const yypcontext_t *yyctx) YY_ATTRIBUTE_UNUSED;

static yysymbol_kind_t
yypcontext_token (const yypcontext_t *yyctx)
{
  return yyctx->yytoken;
}



/* User defined function to report a syntax error.  */
static int
yyreport_syntax_error (const yypcontext_t *yyctx);

/*-----------------------------------------------.
| Release the memory associated to this symbol.  |
`-----------------------------------------------*/

static void
yydestruct (const char *yymsg,
            yysymbol_kind_t yykind, YYSTYPE *yyvaluep)
{
  YY_USE (yyvaluep);
  if (!yymsg)
    yymsg = "Deleting";
  YY_SYMBOL_PRINT (yymsg, yykind, yyvaluep, yylocationp);

  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  YY_USE (yykind);
  YY_IGNORE_MAYBE_UNINITIALIZED_END
}


/* Lookahead token kind.  */
int yychar;

/* The semantic value of the lookahead symbol.  */
YYSTYPE yylval;
/* Number of syntax errors so far.  */
int yynerrs;




/*----------.
| yyparse.  |
`----------*/

int
yyparse (void)
{
    yy_state_fast_t yystate = 0;
    /* Number of tokens to shift before error messages enabled.  */
    int yyerrstatus = 0;

    /* Refer to the stacks through separate pointers, to allow yyoverflow
       to reallocate them elsewhere.  */

    /* Their size.  */
    YYPTRDIFF_T yystacksize = YYINITDEPTH;

    /* The state stack: array, bottom, top.  */
    yy_state_t yyssa[YYINITDEPTH];
    yy_state_t *yyss = yyssa;
    yy_state_t *yyssp = yyss;

    /* The semantic value stack: array, bottom, top.  */
    YYSTYPE yyvsa[YYINITDEPTH];
    YYSTYPE *yyvs = yyvsa;
    YYSTYPE *yyvsp = yyvs;

  int yyn;
  /* The return value of yyparse.  */
  int yyresult;
  /* Lookahead symbol kind.  */
  yysymbol_kind_t yytoken = YYSYMBOL_YYEMPTY;
  /* The variables used to return semantic value and location from the
     action routines.  */
  YYSTYPE yyval;



#define YYPOPSTACK(N)   (yyvsp -= (N), yyssp -= (N))

  /* The number of symbols on the RHS of the reduced rule.
     Keep to zero when no symbol should be popped.  */
  int yylen = 0;

  YYDPRINTF ((stderr, "Starting parse\n"));

  yychar = TOK_SCRIPT_YYEMPTY; /* Cause a token to be read.  */

  goto yysetstate;


/*------------------------------------------------------------.
| yynewstate -- push a new state, which is found in yystate.  |
`------------------------------------------------------------*/
yynewstate:
  /* In all cases, when you get here, the value and location stacks
     have just been pushed.  So pushing a state here evens the stacks.  */
  yyssp++;


/*--------------------------------------------------------------------.
| yysetstate -- set current state (the top of the stack) to yystate.  |
`--------------------------------------------------------------------*/
yysetstate:
  YYDPRINTF ((stderr, "Entering state %d\n", yystate));
  YY_ASSERT (0 <= yystate && yystate < YYNSTATES);
  YY_IGNORE_USELESS_CAST_BEGIN
  *yyssp = YY_CAST (yy_state_t, yystate);
  YY_IGNORE_USELESS_CAST_END
  YY_STACK_PRINT (yyss, yyssp);

  if (yyss + yystacksize - 1 <= yyssp)
#if !defined yyoverflow && !defined YYSTACK_RELOCATE
    YYNOMEM;
#else
    {
      /* Get the current used size of the three stacks, in elements.  */
      YYPTRDIFF_T yysize = yyssp - yyss + 1;

# if defined yyoverflow
      {
        /* Give user a chance to reallocate the stack.  Use copies of
           these so that the &'s don't force the real ones into
           memory.  */
        yy_state_t *yyss1 = yyss;
        YYSTYPE *yyvs1 = yyvs;

        /* Each stack pointer address is followed by the size of the
           data in use in that stack, in bytes.  This used to be a
           conditional around just the two extra args, but that might
           be undefined if yyoverflow is a macro.  */
        yyoverflow (YY_("memory exhausted"),
                    &yyss1, yysize * YYSIZEOF (*yyssp),
                    &yyvs1, yysize * YYSIZEOF (*yyvsp),
                    &yystacksize);
        yyss = yyss1;
        yyvs = yyvs1;
      }
# else /* defined YYSTACK_RELOCATE */
      /* Extend the stack our own way.  */
      if (YYMAXDEPTH <= yystacksize)
        YYNOMEM;
      yystacksize *= 2;
      if (YYMAXDEPTH < yystacksize)
        yystacksize = YYMAXDEPTH;

      {
        yy_state_t *yyss1 = yyss;
        union yyalloc *yyptr =
          YY_CAST (union yyalloc *,
                   YYSTACK_ALLOC (YY_CAST (YYSIZE_T, YYSTACK_BYTES (yystacksize))));
        if (! yyptr)
          YYNOMEM;
        YYSTACK_RELOCATE (yyss_alloc, yyss);
        YYSTACK_RELOCATE (yyvs_alloc, yyvs);
#  undef YYSTACK_RELOCATE
        if (yyss1 != yyssa)
          YYSTACK_FREE (yyss1);
      }
# endif

      yyssp = yyss + yysize - 1;
      yyvsp = yyvs + yysize - 1;

      YY_IGNORE_USELESS_CAST_BEGIN
      YYDPRINTF ((stderr, "Stack size increased to %ld\n",
                  YY_CAST (long, yystacksize)));
      YY_IGNORE_USELESS_CAST_END

      if (yyss + yystacksize - 1 <= yyssp)
        YYABORT;
    }
#endif /* !defined yyoverflow && !defined YYSTACK_RELOCATE */


  if (yystate == YYFINAL)
    YYACCEPT;

  goto yybackup;


/*-----------.
| yybackup.  |
`-----------*/
yybackup:
  /* Do appropriate processing given the current state.  Read a
     lookahead token if we need one and don't already have one.  */

  /* First try to decide what to do without reference to lookahead token.  */
  yyn = yypact[yystate];
  if (yypact_value_is_default (yyn))
    goto yydefault;

  /* Not known => get a lookahead token if don't already have one.  */

  /* YYCHAR is either empty, or end-of-input, or a valid lookahead.  */
  if (yychar == TOK_SCRIPT_YYEMPTY)
    {
      YYDPRINTF ((stderr, "Reading a token\n"));
      yychar = yylex ();
    }

  if (yychar <= TOK_YYEOF)
    {
      yychar = TOK_YYEOF;
      yytoken = YYSYMBOL_YYEOF;
      YYDPRINTF ((stderr, "Now at end of input.\n"));
    }
  else if (yychar == TOK_SCRIPT_YYerror)
    {
      /* The scanner already issued an error message, process directly
         to error recovery.  But do not keep the error token as
         lookahead, it is too special and may lead us to an endless
         loop in error recovery. */
      yychar = TOK_SCRIPT_YYUNDEF;
      yytoken = YYSYMBOL_YYerror;
      goto yyerrlab1;
    }
  else
    {
      yytoken = YYTRANSLATE (yychar);
      YY_SYMBOL_PRINT ("Next token is", yytoken, &yylval, &yylloc);
    }

  /* If the proper action on seeing token YYTOKEN is to reduce or to
     detect an error, take that action.  */
  yyn += yytoken;
  if (yyn < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
    goto yydefault;
  yyn = yytable[yyn];
  if (yyn <= 0)
    {
      if (yytable_value_is_error (yyn))
        goto yyerrlab;
      yyn = -yyn;
      goto yyreduce;
    }

  /* Count tokens shifted since error; after three, turn off error
     status.  */
  if (yyerrstatus)
    yyerrstatus--;

  /* Shift the lookahead token.  */
  YY_SYMBOL_PRINT ("Shifting", yytoken, &yylval, &yylloc);
  yystate = yyn;
  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  *++yyvsp = yylval;
  YY_IGNORE_MAYBE_UNINITIALIZED_END

  /* Discard the shifted token.  */
  yychar = TOK_SCRIPT_YYEMPTY;
  goto yynewstate;


/*-----------------------------------------------------------.
| yydefault -- do the default action for the current state.  |
`-----------------------------------------------------------*/
yydefault:
  yyn = yydefact[yystate];
  if (yyn == 0)
    goto yyerrlab;
  goto yyreduce;


/*-----------------------------.
| yyreduce -- do a reduction.  |
`-----------------------------*/
yyreduce:
  /* yyn is the number of a rule to reduce with.  */
  yylen = yyr2[yyn];

  /* If YYLEN is nonzero, implement the default value of the action:
     '$$ = $1'.

     Otherwise, the following line sets YYVAL to garbage.
     This behavior is undocumented and Bison
     users should not rely upon it.  Assigning to YYVAL
     unconditionally makes the parser a bit smaller, and it avoids a
     GCC warning that YYVAL may be used uninitialized.  */
  yyval = yyvsp[1-yylen];


  YY_REDUCE_PRINT (yyn);
  switch (yyn)
    {
  case 2: /* program: deklaracje  */
                              { parsedDeclarations = (yyvsp[0].declaration); }
    break;

  case 3: /* deklaracje: %empty  */
                              { (yyval.declaration) = nullptr; }
    break;

  case 4: /* deklaracje: deklaracja ';' deklaracje  */
                              { (yyvsp[-2].declaration)->next = (yyvsp[0].declaration); (yyval.declaration) = (yyvsp[-2].declaration); }
    break;

  case 5: /* parakty: %empty  */
                              { (yyval.expression) = nullptr; }
    break;

  case 6: /* parakty: parakt  */
                              { (yyval.expression) = (yyvsp[0].expression); }
    break;

  case 7: /* parakty: parakt ',' parakty  */
                              { (yyvsp[-2].expression)->next = (yyvsp[0].expression); (yyval.expression) = (yyvsp[-2].expression); }
    break;

  case 8: /* parakt: wyr  */
                              { (yyval.expression) = (yyvsp[0].expression); }
    break;

  case 9: /* deklaracja: KINT ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_INT, (yyvsp[0].name)); }
    break;

  case 10: /* deklaracja: KFLOAT ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_FLOAT, (yyvsp[0].name)); }
    break;

  case 11: /* deklaracja: KSTRING ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_STRING, (yyvsp[0].name)); }
    break;

  case 12: /* deklaracja: KOBJECT ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_NAME, (yyvsp[0].name)); }
    break;

  case 13: /* deklaracja: KFUNCTION ID '(' parametry ')' '{' deklaracje instrukcje '}'  */
                              { (yyval.declaration) = MakeFunction((yyvsp[-7].name), (yyvsp[-5].declaration), (yyvsp[-2].declaration), (yyvsp[-1].statement)); }
    break;

  case 14: /* parametry: %empty  */
                              { (yyval.declaration) = nullptr; }
    break;

  case 15: /* parametry: parametr  */
                              { (yyval.declaration) = (yyvsp[0].declaration); }
    break;

  case 16: /* parametry: parametr ',' parametry  */
                              { (yyvsp[-2].declaration)->next = (yyvsp[0].declaration); (yyval.declaration) = (yyvsp[-2].declaration); }
    break;

  case 17: /* parametr: KINT ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_INT, (yyvsp[0].name)); }
    break;

  case 18: /* parametr: KFLOAT ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_FLOAT, (yyvsp[0].name)); }
    break;

  case 19: /* parametr: KSTRING ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_STRING, (yyvsp[0].name)); }
    break;

  case 20: /* parametr: KOBJECT ID  */
                              { (yyval.declaration) = Make<Declaration>(SV_NAME, (yyvsp[0].name)); }
    break;

  case 21: /* instrukcja: ID '=' wyr ';'  */
                              { (yyval.statement) = Make<AssignStat>((yyvsp[-3].name), (yyvsp[-1].expression)); }
    break;

  case 22: /* instrukcja: ID '.' ID '=' wyr ';'  */
                              { (yyval.statement) = Make<ForeignAssignStat>((yyvsp[-5].name), (yyvsp[-3].name), (yyvsp[-1].expression)); }
    break;

  case 23: /* instrukcja: KIF '(' wyr ')' instrukcja optelse  */
                              { (yyval.statement) = Make<IfStat>((yyvsp[-3].expression), (yyvsp[-1].statement), (yyvsp[0].statement)); }
    break;

  case 24: /* instrukcja: KWHILE '(' wyr ')' instrukcja  */
                              { (yyval.statement) = Make<WhileStat>((yyvsp[-2].expression), (yyvsp[0].statement)); }
    break;

  case 25: /* instrukcja: KRETURN wyr ';'  */
                              { (yyval.statement) = Make<ReturnStat>((yyvsp[-1].expression)); }
    break;

  case 26: /* instrukcja: KRETURN ';'  */
                              { (yyval.statement) = Make<ReturnStat>(nullptr); }
    break;

  case 27: /* instrukcja: KFOR ID '=' wyr KTO wyr KDO instrukcja  */
                              { (yyval.statement) = Make<ForStat>((yyvsp[-6].name), (yyvsp[-4].expression), (yyvsp[-2].expression), (yyvsp[0].statement)); }
    break;

  case 28: /* instrukcja: '{' instrukcje '}' ';'  */
                              { (yyval.statement) = (yyvsp[-2].statement); }
    break;

  case 29: /* instrukcja: wyr ';'  */
                              { (yyval.statement) = Make<ExprStat>((yyvsp[-1].expression)); }
    break;

  case 30: /* instrukcje: %empty  */
                              { (yyval.statement) = nullptr; }
    break;

  case 31: /* instrukcje: instrukcja instrukcje  */
                              { (yyval.statement) = Append((yyvsp[-1].statement), (yyvsp[0].statement)); }
    break;

  case 32: /* wyr: INT  */
                              { (yyval.expression) = Make<IntValue>((yyvsp[0].number)); }
    break;

  case 33: /* wyr: FLOAT  */
                              { (yyval.expression) = Make<FloatValue>((yyvsp[0].real)); }
    break;

  case 34: /* wyr: STR  */
                              { (yyval.expression) = Make<StringValue>(CopyLiteral((yyvsp[0].offset))); }
    break;

  case 35: /* wyr: KTHIS  */
                              { (yyval.expression) = Make<ThisValue>(); }
    break;

  case 36: /* wyr: KNULL  */
                              { (yyval.expression) = Make<NullValue>(); }
    break;

  case 37: /* wyr: ID  */
                              { (yyval.expression) = Make<Variable>((yyvsp[0].name)); }
    break;

  case 38: /* wyr: ID '(' parakty ')'  */
                              { (yyval.expression) = Make<LocalFunctionCall>((yyvsp[-3].name), (yyvsp[-1].expression), 0); }
    break;

  case 39: /* wyr: '@' ID '(' parakty ')'  */
                              { (yyval.expression) = Make<LocalFunctionCall>((yyvsp[-3].name), (yyvsp[-1].expression), 1); }
    break;

  case 40: /* wyr: wyr '+' wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '+', (yyvsp[0].expression)); }
    break;

  case 41: /* wyr: wyr '-' wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '-', (yyvsp[0].expression)); }
    break;

  case 42: /* wyr: wyr '*' wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '*', (yyvsp[0].expression)); }
    break;

  case 43: /* wyr: wyr '/' wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '/', (yyvsp[0].expression)); }
    break;

  case 44: /* wyr: wyr EQ wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '=', (yyvsp[0].expression)); }
    break;

  case 45: /* wyr: wyr NE wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '!', (yyvsp[0].expression)); }
    break;

  case 46: /* wyr: wyr LT wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '<', (yyvsp[0].expression)); }
    break;

  case 47: /* wyr: wyr GT wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '>', (yyvsp[0].expression)); }
    break;

  case 48: /* wyr: wyr LE wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), 'L', (yyvsp[0].expression)); }
    break;

  case 49: /* wyr: wyr GE wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), 'G', (yyvsp[0].expression)); }
    break;

  case 50: /* wyr: wyr KAND wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '&', (yyvsp[0].expression)); }
    break;

  case 51: /* wyr: wyr KOR wyr  */
                              { (yyval.expression) = Binary((yyvsp[-2].expression), '|', (yyvsp[0].expression)); }
    break;

  case 52: /* wyr: '(' wyr ')'  */
                              { (yyval.expression) = (yyvsp[-1].expression); }
    break;

  case 53: /* wyr: ID '.' ID  */
                              { (yyval.expression) = Make<OtherVariable>((yyvsp[-2].name), (yyvsp[0].name)); }
    break;

  case 54: /* wyr: ID '.' ID '(' parakty ')'  */
                              { (yyval.expression) = Make<OtherFunctionCall>((yyvsp[-5].name), (yyvsp[-3].name), (yyvsp[-1].expression)); }
    break;

  case 55: /* optelse: %empty  */
                              { (yyval.statement) = nullptr; }
    break;

  case 56: /* optelse: KELSE instrukcja  */
                              { (yyval.statement) = (yyvsp[0].statement); }
    break;



      default: break;
    }
  /* User semantic actions sometimes alter yychar, and that requires
     that yytoken be updated with the new translation.  We take the
     approach of translating immediately before every use of yytoken.
     One alternative is translating here after every semantic action,
     but that translation would be missed if the semantic action invokes
     YYABORT, YYACCEPT, or YYERROR immediately after altering yychar or
     if it invokes YYBACKUP.  In the case of YYABORT or YYACCEPT, an
     incorrect destructor might then be invoked immediately.  In the
     case of YYERROR or YYBACKUP, subsequent parser actions might lead
     to an incorrect destructor call or verbose syntax error message
     before the lookahead is translated.  */
  YY_SYMBOL_PRINT ("-> $$ =", YY_CAST (yysymbol_kind_t, yyr1[yyn]), &yyval, &yyloc);

  YYPOPSTACK (yylen);
  yylen = 0;

  *++yyvsp = yyval;

  /* Now 'shift' the result of the reduction.  Determine what state
     that goes to, based on the state we popped back to and the rule
     number reduced by.  */
  {
    const int yylhs = yyr1[yyn] - YYNTOKENS;
    const int yyi = yypgoto[yylhs] + *yyssp;
    yystate = (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == *yyssp
               ? yytable[yyi]
               : yydefgoto[yylhs]);
  }

  goto yynewstate;


/*--------------------------------------.
| yyerrlab -- here on detecting error.  |
`--------------------------------------*/
yyerrlab:
  /* Make sure we have latest lookahead translation.  See comments at
     user semantic actions for why this is necessary.  */
  yytoken = yychar == TOK_SCRIPT_YYEMPTY ? YYSYMBOL_YYEMPTY : YYTRANSLATE (yychar);
  /* If not already recovering from an error, report this error.  */
  if (!yyerrstatus)
    {
      ++yynerrs;
      {
        yypcontext_t yyctx
          = {yyssp, yytoken};
        if (yyreport_syntax_error (&yyctx) == 2)
          YYNOMEM;
      }
    }

  if (yyerrstatus == 3)
    {
      /* If just tried and failed to reuse lookahead token after an
         error, discard it.  */

      if (yychar <= TOK_YYEOF)
        {
          /* Return failure if at end of input.  */
          if (yychar == TOK_YYEOF)
            YYABORT;
        }
      else
        {
          yydestruct ("Error: discarding",
                      yytoken, &yylval);
          yychar = TOK_SCRIPT_YYEMPTY;
        }
    }

  /* Else will try to reuse lookahead token after shifting the error
     token.  */
  goto yyerrlab1;


/*---------------------------------------------------.
| yyerrorlab -- error raised explicitly by YYERROR.  |
`---------------------------------------------------*/
yyerrorlab:
  /* Pacify compilers when the user code never invokes YYERROR and the
     label yyerrorlab therefore never appears in user code.  */
  if (0)
    YYERROR;
  ++yynerrs;

  /* Do not reclaim the symbols of the rule whose action triggered
     this YYERROR.  */
  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyss, yyssp);
  yystate = *yyssp;
  goto yyerrlab1;


/*-------------------------------------------------------------.
| yyerrlab1 -- common code for both syntax error and YYERROR.  |
`-------------------------------------------------------------*/
yyerrlab1:
  yyerrstatus = 3;      /* Each real token shifted decrements this.  */

  /* Pop stack until we find a state that shifts the error token.  */
  for (;;)
    {
      yyn = yypact[yystate];
      if (!yypact_value_is_default (yyn))
        {
          yyn += YYSYMBOL_YYerror;
          if (0 <= yyn && yyn <= YYLAST && yycheck[yyn] == YYSYMBOL_YYerror)
            {
              yyn = yytable[yyn];
              if (0 < yyn)
                break;
            }
        }

      /* Pop the current state because it cannot handle the error token.  */
      if (yyssp == yyss)
        YYABORT;


      yydestruct ("Error: popping",
                  YY_ACCESSING_SYMBOL (yystate), yyvsp);
      YYPOPSTACK (1);
      yystate = *yyssp;
      YY_STACK_PRINT (yyss, yyssp);
    }

  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  *++yyvsp = yylval;
  YY_IGNORE_MAYBE_UNINITIALIZED_END


  /* Shift the error token.  */
  YY_SYMBOL_PRINT ("Shifting", YY_ACCESSING_SYMBOL (yyn), yyvsp, yylsp);

  yystate = yyn;
  goto yynewstate;


/*-------------------------------------.
| yyacceptlab -- YYACCEPT comes here.  |
`-------------------------------------*/
yyacceptlab:
  yyresult = 0;
  goto yyreturnlab;


/*-----------------------------------.
| yyabortlab -- YYABORT comes here.  |
`-----------------------------------*/
yyabortlab:
  yyresult = 1;
  goto yyreturnlab;


/*-----------------------------------------------------------.
| yyexhaustedlab -- YYNOMEM (memory exhaustion) comes here.  |
`-----------------------------------------------------------*/
yyexhaustedlab:
  yyerror (YY_("memory exhausted"));
  yyresult = 2;
  goto yyreturnlab;


/*----------------------------------------------------------.
| yyreturnlab -- parsing is finished, clean up and return.  |
`----------------------------------------------------------*/
yyreturnlab:
  if (yychar != TOK_SCRIPT_YYEMPTY)
    {
      /* Make sure we have latest lookahead translation.  See comments at
         user semantic actions for why this is necessary.  */
      yytoken = YYTRANSLATE (yychar);
      yydestruct ("Cleanup: discarding lookahead",
                  yytoken, &yylval);
    }
  /* Do not reclaim the symbols of the rule whose action triggered
     this YYABORT or YYACCEPT.  */
  YYPOPSTACK (yylen);
  YY_STACK_PRINT (yyss, yyssp);
  while (yyssp != yyss)
    {
      yydestruct ("Cleanup: popping",
                  YY_ACCESSING_SYMBOL (+*yyssp), yyvsp);
      YYPOPSTACK (1);
    }
#ifndef yyoverflow
  if (yyss != yyssa)
    YYSTACK_FREE (yyss);
#endif

  return yyresult;
}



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
