          ,
          -- The last entry's unit value of each material applied directly in the period, read once
          -- per material: it depends on the material and the final date alone, and a month's few
          -- dozen materials carry thousands of allocations. Kept as a table of its own, so that no
          -- server reads it again for each allocation nor for the test that drops those without value.
          VALOR_ENTRADA_MATERIAL (CODIGO_MATERIAL, VALOR_UNITARIO) AS MATERIALIZED (
            SELECT U.CODIGO_MATERIAL, TALVO_MAT.F_VALOR_ULTIMA_ENTRADA(U.CODIGO_MATERIAL, :DATA_FINAL, 0, 0, 'A')
              FROM (SELECT DISTINCT I.CODIGO_MATERIAL
                      FROM TALVO_MAT.NOTA_ENTRADA N
                     CROSS JOIN TALVO_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
                     WHERE I.APLICACAO_DIRETA = 1
                       AND N.DATA_ENTRADA >= DATE(:DATA_INICIAL)
                       AND N.DATA_ENTRADA < DATE(:DATA_FINAL, '+1 day')
                       AND (:CODIGO_MATERIAL = 0 OR I.CODIGO_MATERIAL = :CODIGO_MATERIAL)) U
          )
