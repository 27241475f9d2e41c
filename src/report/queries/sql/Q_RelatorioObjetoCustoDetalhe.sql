SELECT /*PRG# 7823*/
       W.TIPO, W.DOCUMENTO, W.USUARIO, W.CODIGO_OBJETO_CUSTO,
       W.CODIGO_OBJETO_CUSTO || ' - ' || COALESCE(OB.DESCRICAO, '') AS DESC_OBJETO_CUSTO,
       OB.CLASSIFICACAO AS CLASSIFICACAO_OBJETO,
       W.CODIGO_EMPENHO, W.CODIGO_FAMILIA,
       CASE WHEN :EXIBE_FAMILIA = 1 THEN F.NOME END AS DESC_FAMILIA,
       W.CODIGO_MATERIAL,
       CASE WHEN :EXIBE_MATERIAL = 1 THEN M.NOME END AS DESC_MATERIAL,
       CASE WHEN :EXIBE_MATERIAL = 1 THEN M.CODIGO_UNIDADE_MEDIDA END AS UND_MATERIAL,
       W.QUANTIDADE, W.VALOR,
       CAST(W.VALOR AS REAL) / W.QUANTIDADE AS VALOR_UNITARIO_MEDIO,
       CASE W.TIPO WHEN 'R' THEN 'REQUISIÇÃO' WHEN 'D' THEN 'DEVOLUÇÃO'
                   WHEN 'A' THEN 'APLICAÇÃO DIRETA' END AS DESC_TIPO,
       :DATA_INICIAL AS P_DATA_INICIAL, :DATA_FINAL AS P_DATA_FINAL,
       W.DATA_ENTRADA AS DATA_ENTRADA,
       E.DESCRICAO AS DESC_EMPENHO,
       W.MES_MOVIMENTO
  FROM (-- Cost objects in scope. The walk down the parent links reaches each object once, so a
        -- loop in the links ends it. The login's rights are a test of existence, so an object linked
        -- twice to the login's employees still counts its movements once.
        --@include objetos_em_escopo
        --@include valor_entrada_material
        -- Grouped on the codes alone: the descriptions follow from the codes and are joined to the
        -- grouped rows below, so the grouping sorts short keys, not the texts of every movement.
        -- The codes lead the key and the movement's kind, document and user close it: a summary
        -- has them NULL, and a key that starts with them compares three NULLs on every row.
        -- The sums are rounded to ten decimals, wider than any printed scale, so that they come out
        -- as the server's decimal arithmetic gives them: tenths that net to zero are 0, not a binary
        -- residue that survives the zero test below and divides into an absurd average.
        SELECT Z.TIPO, Z.DOCUMENTO, Z.USUARIO, Z.CODIGO_OBJETO_CUSTO, Z.CODIGO_FAMILIA,
               Z.CODIGO_EMPENHO, Z.CODIGO_MATERIAL, Z.DATA_ENTRADA, Z.MES_MOVIMENTO,
               ROUND(SUM(Z.QUANTIDADE), 10) AS QUANTIDADE, ROUND(SUM(Z.VALOR), 10) AS VALOR
          FROM (SELECT REL.TIPO, REL.DOCUMENTO, REL.USUARIO,
                       REL.CODIGO_OBJETO_CUSTO,
                       CASE WHEN :EXIBE_FAMILIA = 1 THEN REL.CODIGO_FAMILIA END AS CODIGO_FAMILIA,
                       REL.CODIGO_EMPENHO,
                       CASE WHEN :VALOR <> 0 OR :EXIBE_MATERIAL = 1 THEN REL.CODIGO_MATERIAL END AS CODIGO_MATERIAL,
                       REL.QUANTIDADE, REL.VALOR, REL.DATA_ENTRADA, REL.MES_MOVIMENTO
                  FROM (
                -- Every branch covers whole days, up to the last second of the final day. CROSS JOIN
                -- keeps the dated table outermost, so the period drives each branch through its index.
                -- A filter at 0 ("all") also keeps rows whose filtered column is NULL.
                --@include movimentos_estoque
                UNION ALL
                -- A note whose total is 0 gives its allocations no share: their value stays NULL
                -- and they are dropped with every other direct application without value.
                SELECT V.*
                  FROM (
                        SELECT CASE WHEN :TIPO = 0 THEN NULL ELSE 'A' END AS TIPO,
                               CASE WHEN :TIPO = 0 THEN NULL ELSE CAST(N.NOTA_ENTRADA AS TEXT) END AS DOCUMENTO,
                               CASE WHEN :TIPO = 0 THEN NULL ELSE N.USUARIO END AS USUARIO,
                               OB.CODIGO_OBJETO_CUSTO, OB.DESCRICAO AS DESCRICAO_OBJETO,
                               OB.CLASSIFICACAO AS CLASSIFICACAO_OBJETO,
                               F.CODIGO_FAMILIA, F.NOME AS NOME_FAMILIA,
                               OC.CODIGO_EMPENHO,
                               M.CODIGO_MATERIAL, M.NOME AS NOME_MATERIAL, M.CODIGO_UNIDADE_MEDIDA AS UNIDADE_MATERIAL,
                               I.QUANTIDADE,
                               ((OC.VALOR * 100.0) / NULLIF(N.VALOR_TOTAL, 0)) / 100
                               * (I.QUANTIDADE * VE.VALOR_UNITARIO) AS VALOR,
                               N.DATA_ENTRADA, TRUNC(N.DATA_ENTRADA, 'MM') AS MES_MOVIMENTO
                          FROM TALVO_MAT.NOTA_ENTRADA N
                         CROSS JOIN TALVO_MAT.CATEGORIA_NOTA_ENTRADA CN
                            ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
                          JOIN TALVO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
                          JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
                          JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO
                          JOIN TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA OC
                            ON OC.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
                           AND OC.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                           AND OC.CODIGO_ALMOXARIFADO = M.CODIGO_ALMOXARIFADO
                          JOIN TALVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
                          JOIN VALOR_ENTRADA_MATERIAL VE ON VE.CODIGO_MATERIAL = M.CODIGO_MATERIAL
                          JOIN TALVO_GER.OBJETO_CUSTO OB ON OB.CODIGO_OBJETO_CUSTO = +OC.CODIGO_OBJETO_CUSTO
                         WHERE ((:ADMATERIAL = 1 AND M.TIPO_MATERIAL = 'M') OR (:ADSERVICO = 1 AND M.TIPO_MATERIAL = 'S'))
                           AND I.APLICACAO_DIRETA = 1
                           AND N.DATA_ENTRADA >= DATE(:DATA_INICIAL)
                           AND N.DATA_ENTRADA < DATE(:DATA_FINAL, '+1 day')
                           AND (:CODIGO_MATERIAL = 0 OR M.CODIGO_MATERIAL = :CODIGO_MATERIAL)
                           AND (:CODIGO_ALMOXARIFADO = 0 OR I.CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO)
                           AND (:CODIGO_FAMILIA = 0 OR M.CODIGO_FAMILIA = :CODIGO_FAMILIA)
                           AND (:CODIGO_GRUPO = 0 OR M.CODIGO_GRUPO = :CODIGO_GRUPO)
                           AND (:CODIGO_EMPRESA = 0 OR A.CODIGO_EMPRESA = :CODIGO_EMPRESA)
                           AND OB.CODIGO_OBJETO_CUSTO IN (SELECT P.CODIGO_OBJETO_CUSTO FROM OBJETO_PERMITIDO P)
                       ) V
                 WHERE V.VALOR IS NOT NULL
                       ) REL
               ) Z
         GROUP BY Z.CODIGO_OBJETO_CUSTO, Z.CODIGO_FAMILIA, Z.CODIGO_EMPENHO, Z.CODIGO_MATERIAL,
                  Z.DATA_ENTRADA, Z.MES_MOVIMENTO, Z.TIPO, Z.DOCUMENTO, Z.USUARIO
       ) W
  LEFT JOIN TALVO_GER.OBJETO_CUSTO OB ON OB.CODIGO_OBJETO_CUSTO = W.CODIGO_OBJETO_CUSTO
  LEFT JOIN TALVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = W.CODIGO_FAMILIA
  LEFT JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = W.CODIGO_MATERIAL
  LEFT JOIN TALVO_GER.EMPENHO E ON E.CODIGO_EMPENHO = W.CODIGO_EMPENHO
 WHERE W.QUANTIDADE <> 0
 ORDER BY W.CODIGO_OBJETO_CUSTO NULLS LAST, W.CODIGO_FAMILIA NULLS LAST, W.TIPO NULLS LAST, W.DOCUMENTO NULLS LAST, W.CODIGO_MATERIAL NULLS LAST
