#pragma once
// The functions the program calls of the database engine and of its crypto
// library, each with the signature its header declares:
// X(type, name, parameters, arguments). BibliotecasDiferidas.cpp defines each
// of them and looks each up when its library is loaded; the start-up try
// (Bibliotecas.cpp) checks that each library has every one of them. A function
// the program starts calling is added to its list.
// The types named here are BibliotecasDiferidas.cpp's; a list expanded for
// the names only needs none of them.

#define ZRT_FUNCIONES_MOTOR(X) \
    X(void*, sqlite3_aggregate_context, (sqlite3_context* c, int n), (c, n)) \
    X(int, sqlite3_bind_blob, (sqlite3_stmt* s, int i, const void* v, int n, Destructor d), (s, i, v, n, d)) \
    X(int, sqlite3_bind_double, (sqlite3_stmt* s, int i, double v), (s, i, v)) \
    X(int, sqlite3_bind_int, (sqlite3_stmt* s, int i, int v), (s, i, v)) \
    X(int, sqlite3_bind_int64, (sqlite3_stmt* s, int i, sqlite3_int64 v), (s, i, v)) \
    X(int, sqlite3_bind_null, (sqlite3_stmt* s, int i), (s, i)) \
    X(int, sqlite3_bind_parameter_count, (sqlite3_stmt* s), (s)) \
    X(int, sqlite3_bind_text, (sqlite3_stmt* s, int i, const char* v, int n, Destructor d), (s, i, v, n, d)) \
    X(int, sqlite3_bind_value, (sqlite3_stmt* s, int i, const sqlite3_value* v), (s, i, v)) \
    X(int, sqlite3_busy_timeout, (sqlite3* db, int ms), (db, ms)) \
    X(int, sqlite3_changes, (sqlite3* db), (db)) \
    X(int, sqlite3_clear_bindings, (sqlite3_stmt* s), (s)) \
    X(int, sqlite3_close, (sqlite3* db), (db)) \
    X(int, sqlite3_close_v2, (sqlite3* db), (db)) \
    X(const void*, sqlite3_column_blob, (sqlite3_stmt* s, int c), (s, c)) \
    X(int, sqlite3_column_bytes, (sqlite3_stmt* s, int c), (s, c)) \
    X(int, sqlite3_column_count, (sqlite3_stmt* s), (s)) \
    X(double, sqlite3_column_double, (sqlite3_stmt* s, int c), (s, c)) \
    X(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt* s, int c), (s, c)) \
    X(const char*, sqlite3_column_name, (sqlite3_stmt* s, int c), (s, c)) \
    X(const unsigned char*, sqlite3_column_text, (sqlite3_stmt* s, int c), (s, c)) \
    X(int, sqlite3_column_type, (sqlite3_stmt* s, int c), (s, c)) \
    X(sqlite3_value*, sqlite3_column_value, (sqlite3_stmt* s, int c), (s, c)) \
    X(int, sqlite3_create_collation_v2, \
      (sqlite3* db, const char* nombre, int codificacion, void* datos, Comparacion comparar, Destructor d), \
      (db, nombre, codificacion, datos, comparar, d)) \
    X(int, sqlite3_create_function_v2, \
      (sqlite3* db, const char* nombre, int argumentos, int codificacion, void* datos, FuncionSql funcion, \
       FuncionSql paso, FinalSql final, Destructor d), \
      (db, nombre, argumentos, codificacion, datos, funcion, paso, final, d)) \
    X(int, sqlite3_db_status, \
      (sqlite3* db, int op, int* actual, int* pico, int reiniciar), \
      (db, op, actual, pico, reiniciar)) \
    X(int, sqlite3_errcode, (sqlite3* db), (db)) \
    X(const char*, sqlite3_errmsg, (sqlite3* db), (db)) \
    X(int, sqlite3_exec, \
      (sqlite3* db, const char* sql, RespuestaExec respuesta, void* datos, char** error), \
      (db, sql, respuesta, datos, error)) \
    X(char*, sqlite3_expanded_sql, (sqlite3_stmt* s), (s)) \
    X(int, sqlite3_extended_errcode, (sqlite3* db), (db)) \
    X(int, sqlite3_extended_result_codes, (sqlite3* db, int si), (db, si)) \
    X(int, sqlite3_finalize, (sqlite3_stmt* s), (s)) \
    X(void, sqlite3_free, (void* p), (p)) \
    X(int, sqlite3_get_autocommit, (sqlite3* db), (db)) \
    X(int, sqlite3_key, (sqlite3* db, const void* clave, int n), (db, clave, n)) \
    X(int, sqlite3_open, (const char* ruta, sqlite3** db), (ruta, db)) \
    X(int, sqlite3_open_v2, (const char* ruta, sqlite3** db, int modo, const char* vfs), (ruta, db, modo, vfs)) \
    X(int, sqlite3_prepare_v2, \
      (sqlite3* db, const char* sql, int n, sqlite3_stmt** s, const char** resto), \
      (db, sql, n, s, resto)) \
    X(int, sqlite3_rekey, (sqlite3* db, const void* clave, int n), (db, clave, n)) \
    X(int, sqlite3_reset, (sqlite3_stmt* s), (s)) \
    X(void, sqlite3_result_blob, (sqlite3_context* c, const void* v, int n, Destructor d), (c, v, n, d)) \
    X(void, sqlite3_result_double, (sqlite3_context* c, double v), (c, v)) \
    X(void, sqlite3_result_error, (sqlite3_context* c, const char* texto, int n), (c, texto, n)) \
    X(void, sqlite3_result_int, (sqlite3_context* c, int v), (c, v)) \
    X(void, sqlite3_result_int64, (sqlite3_context* c, sqlite3_int64 v), (c, v)) \
    X(void, sqlite3_result_null, (sqlite3_context* c), (c)) \
    X(void, sqlite3_result_text, (sqlite3_context* c, const char* v, int n, Destructor d), (c, v, n, d)) \
    X(void, sqlite3_result_value, (sqlite3_context* c, sqlite3_value* v), (c, v)) \
    X(int, sqlite3_step, (sqlite3_stmt* s), (s)) \
    X(int, sqlite3_stmt_busy, (sqlite3_stmt* s), (s)) \
    X(int, sqlite3_trace_v2, \
      (sqlite3* db, unsigned mascara, RespuestaTraza respuesta, void* datos), \
      (db, mascara, respuesta, datos)) \
    X(void*, sqlite3_update_hook, (sqlite3* db, RespuestaCambio respuesta, void* datos), (db, respuesta, datos)) \
    X(void*, sqlite3_user_data, (sqlite3_context* c), (c)) \
    X(const void*, sqlite3_value_blob, (sqlite3_value* v), (v)) \
    X(int, sqlite3_value_bytes, (sqlite3_value* v), (v)) \
    X(double, sqlite3_value_double, (sqlite3_value* v), (v)) \
    X(sqlite3_value*, sqlite3_value_dup, (const sqlite3_value* v), (v)) \
    X(void, sqlite3_value_free, (sqlite3_value* v), (v)) \
    X(int, sqlite3_value_int, (sqlite3_value* v), (v)) \
    X(sqlite3_int64, sqlite3_value_int64, (sqlite3_value* v), (v)) \
    X(const unsigned char*, sqlite3_value_text, (sqlite3_value* v), (v)) \
    X(int, sqlite3_value_type, (sqlite3_value* v), (v)) \

// What the program calls of the crypto library itself: the key derivation and
// the check of a page's authentication code. Some are deprecated there, not gone.
#define ZRT_FUNCIONES_CRIPTO(X) \
    X(void, OPENSSL_cleanse, (void* p, size_t n), (p, n)) \
    X(int, OPENSSL_init_crypto, (uint64_t opciones, const OPENSSL_INIT_SETTINGS* ajustes), (opciones, ajustes)) \
    X(int, RAND_bytes, (unsigned char* p, int n), (p, n)) \
    X(int, PKCS5_PBKDF2_HMAC_SHA1, \
      (const char* clave, int largoClave, const unsigned char* sal, int largoSal, int rondas, int largo, \
       unsigned char* salida), \
      (clave, largoClave, sal, largoSal, rondas, largo, salida)) \
    X(EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), ()) \
    X(void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX* c), (c)) \
    X(int, EVP_DecryptInit_ex, \
      (EVP_CIPHER_CTX* c, const EVP_CIPHER* cifrado, ENGINE* motor, const unsigned char* clave, \
       const unsigned char* iv), \
      (c, cifrado, motor, clave, iv)) \
    X(const EVP_CIPHER*, EVP_aes_256_cbc, (void), ()) \
    X(const EVP_MD*, EVP_sha1, (void), ()) \
    X(unsigned char*, HMAC, \
      (const EVP_MD* md, const void* clave, int largoClave, const unsigned char* datos, size_t largo, \
       unsigned char* salida, unsigned int* largoSalida), \
      (md, clave, largoClave, datos, largo, salida, largoSalida)) \
    X(unsigned char*, SHA1, (const unsigned char* d, size_t n, unsigned char* salida), (d, n, salida)) \
    X(int, SHA1_Init, (SHA_CTX* c), (c)) \
    X(int, SHA1_Update, (SHA_CTX* c, const void* d, size_t n), (c, d, n)) \
    X(int, SHA1_Final, (unsigned char* salida, SHA_CTX* c), (salida, c)) \
    X(void, SHA1_Transform, (SHA_CTX* c, const unsigned char* d), (c, d)) \

// End of the lists.
