-- Readable texts for the raw messages of Oracle, PostgreSQL and SQLite. The first matching
-- pattern (lowest SEQUENCIA) wins; a message that matches none is shown with a general text.
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (10, '%ORA-00001%', 'Registro já cadastrado: o valor informado já existe e não pode se repetir.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (11, '%duplicate key%', 'Registro já cadastrado: o valor informado já existe e não pode se repetir.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (12, '%UNIQUE constraint failed%', 'Registro já cadastrado: o valor informado já existe e não pode se repetir.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (20, '%ORA-02292%', 'O registro não pode ser excluído ou alterado porque outros registros dependem dele.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (21, '%update or delete on table%foreign key%', 'O registro não pode ser excluído ou alterado porque outros registros dependem dele.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (22, '%ORA-02291%', 'O registro faz referência a um cadastro que não existe.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (23, '%violates foreign key constraint%', 'O registro faz referência a um cadastro que não existe.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (24, '%FOREIGN KEY constraint failed%', 'O registro faz referência a um cadastro que não existe ou possui registros dependentes.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (30, '%ORA-01400%', 'Um campo obrigatório não foi preenchido.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (31, '%violates not-null constraint%', 'Um campo obrigatório não foi preenchido.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (32, '%NOT NULL constraint failed%', 'Um campo obrigatório não foi preenchido.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (40, '%ORA-02290%', 'O valor informado não é permitido para este campo.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (41, '%violates check constraint%', 'O valor informado não é permitido para este campo.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (42, '%CHECK constraint failed%', 'O valor informado não é permitido para este campo.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (50, '%ORA-03113%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (51, '%ORA-03114%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (52, '%server closed the connection%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (53, '%no connection to the server%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (54, '%terminating connection%', 'A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (60, '%ORA-00054%', 'O registro está sendo alterado por outro usuário. Aguarde e tente novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (61, '%ORA-30006%', 'O registro está sendo alterado por outro usuário. Aguarde e tente novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (62, '%lock timeout%', 'O registro está sendo alterado por outro usuário. Aguarde e tente novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (63, '%could not obtain lock%', 'O registro está sendo alterado por outro usuário. Aguarde e tente novamente.');
INSERT INTO VARGO.MENSAGEM_ERRO (SEQUENCIA, PADRAO, MENSAGEM) VALUES (64, '%database is locked%', 'O registro está sendo alterado por outro usuário. Aguarde e tente novamente.');
