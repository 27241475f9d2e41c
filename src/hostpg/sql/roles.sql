-- The role the library enables with its password (SET ROLE ... IDENTIFIED BY), a real role of the
-- server with the rights the library needs. Roles belong to the cluster; the rights to each database.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'talvo_user') THEN
        CREATE ROLE talvo_user NOLOGIN;
    END IF;
EXCEPTION
    -- Two databases of one cluster set up at the same moment: the other one made the role first.
    WHEN duplicate_object OR unique_violation THEN NULL;
END $$;
GRANT USAGE ON SCHEMA talvo, talvo_fis, talvo_ger, talvo_mat, talvo_rh, talvo_ven TO talvo_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA talvo, talvo_fis, talvo_ger, talvo_mat, talvo_rh, talvo_ven
    TO talvo_user;
REVOKE ALL ON talvo.credencial FROM talvo_user;
